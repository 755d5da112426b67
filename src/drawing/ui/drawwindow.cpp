/*
 * Turns display lists into pixels and connects the Qt drawing window to its DrawingSession. A
 * repaint goes from the session's DrawNetwork through BeforePainting, which settles the window's
 * size, to Present, which paints the list into a picture kept by the window; the canvas then only
 * copies that picture to the screen. Mouse events travel the other way: the canvas forwards them,
 * the window writes the dragged vertex's new coordinates into the current network and asks the
 * session for another repaint. Menu actions are stored by name and run through one function, and
 * most of them end in a repaint too.
 */
#include "drawing/ui/drawwindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QLayout>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "core/dialogs.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/rounding.h"

namespace vexal {

namespace {

QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Shared by lines and by the outlines of shapes; callers that want no outline pass Qt::NoPen
// instead of calling this.
QPen MakePen(const PictureItem& it) {
  QPen pen(ToQColor(it.pen));
  // A width of 1 (or less) is drawn as a one-pixel cosmetic pen: the
  // rasteriser's fast path, with the same pixels.
  if (it.penWidth <= 1) pen.setWidth(0), pen.setCosmetic(true);
  else pen.setWidthF(it.penWidth);
  pen.setStyle(it.dotted ? Qt::DotLine : Qt::SolidLine);
  return pen;
}

// Clips the segment to the rectangle 0..w-1 x 0..h-1 (Liang-Barsky); false
// when nothing of it is inside.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, int w, int h) {
  // The part kept runs from t0 to t1 along the segment; each side of the rectangle can only raise
  // t0 or lower t1. For w = 100 and x from -50 to 150, the left side gives t0 = 50 / 200 = 0.25
  // and the right side t1 = 149 / 200 = 0.745, which are x = 0 and x = 99.
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0, w - 1 - x0, y0, h - 1 - y0};
  for (int i = 0; i < 4; ++i) {
    // The segment is parallel to this side, so there is no crossing to compute and the division is
    // skipped: it lies either wholly outside the side or wholly within it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  // Both ends are computed from the original start point before anything is written back, since x0
  // and y0 enter all four formulas.
  const double ax = x0 + t0 * dx, ay = y0 + t0 * dy, bx = x0 + t1 * dx, by = y0 + t1 * dy;
  x0 = ax, y0 = ay, x1 = bx, y1 = by;
  return true;
}

// A solid one-pixel line straight into the image's pixels: the painting of
// large networks is mostly such lines, and this path is several times faster
// than the painter's general one.
void ThinLine(QImage& image, double fx0, double fy0, double fx1, double fy1, QRgb colour) {
  const int w = image.width(), h = image.height();
  // Clipping comes before the rounding to int: it keeps the coordinates within int range and
  // bounds the loop by the image's size, however far outside the ends lie.
  if (!ClipSegment(fx0, fy0, fx1, fy1, w, h)) return;
  int x0 = static_cast<int>(std::lround(fx0)), y0 = static_cast<int>(std::lround(fy0));
  const int x1 = static_cast<int>(std::lround(fx1)), y1 = static_cast<int>(std::lround(fy1));
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // Bresenham's algorithm with one error term for both axes; dy is kept negative. From (0, 0) to
  // (2, 1) err starts at 2 - 1 = 1 and the pixels set are (0, 0), (1, 1) and (2, 1).
  int err = dx + dy;
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  for (;;) {
    // The cast turns a negative coordinate into a huge unsigned one, so one comparison per axis
    // covers both bounds.
    if (static_cast<unsigned>(x0) < static_cast<unsigned>(w) &&
        static_cast<unsigned>(y0) < static_cast<unsigned>(h))
      reinterpret_cast<QRgb*>(bits + y0 * stride)[x0] = colour;
    // Tested after the pixel is set, so the end point is included and a segment of length zero
    // still leaves one pixel.
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

}  // namespace

// The image is kept by the caller between calls. Unless the list asks for clearing or the size has
// changed, the items go on top of what is there, which is what lets a picture be built up from
// several lists.
void PaintDisplayList(const DisplayList& list, QImage& image) {
  // At least one pixel each way, because a QImage with a zero side is null and cannot be painted
  // on.
  const int w = std::max(list.width, 1), h = std::max(list.height, 1);
  if (image.width() != w || image.height() != h)
    image = QImage(w, h, QImage::Format_RGB32), image.fill(ToQColor(list.background));
  if (list.clear) image.fill(ToQColor(list.background));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const auto& pts = list.points;
  std::vector<QLineF> batch;
  std::size_t k = 0;
  const std::size_t count = list.items.size();
  QFont font = painter.font();
  while (k < count) {
    const PictureItem& it = list.items[k];
    if (it.kind == PictureKind::Line) {
      // Consecutive lines of one pen go in one call.
      batch.clear();
      std::size_t e = k;
      // The run ends at the first item of another kind, pen, width or style. Items are never
      // reordered, so later ones still cover earlier ones.
      while (e < count && list.items[e].kind == PictureKind::Line && list.items[e].pen == it.pen &&
             list.items[e].penWidth == it.penWidth && list.items[e].dotted == it.dotted) {
        const PictureItem& l = list.items[e];
        batch.emplace_back(pts[l.first].x, pts[l.first].y, pts[l.first + 1].x, pts[l.first + 1].y);
        ++e;
      }
      // Thick or dotted lines and other image formats need the painter; only solid thin lines on
      // 32-bit pixels take the direct path.
      if (it.penWidth <= 1 && !it.dotted &&
          (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)) {
        const QRgb colour = ToQColor(it.pen).rgb();
        for (const QLineF& l : batch) ThinLine(image, l.x1(), l.y1(), l.x2(), l.y2(), colour);
      } else {
        painter.setPen(MakePen(it));
        painter.drawLines(batch.data(), static_cast<int>(batch.size()));
      }
      // Jumps past the whole run; the increment at the end of the loop is for the other kinds,
      // which take one item at a time.
      k = e;
      continue;
    }
    switch (it.kind) {
      case PictureKind::Dot:
      case PictureKind::Ellipse:
      case PictureKind::Rect: {
        painter.setPen(it.penWidth > 0 ? MakePen(it) : QPen(Qt::NoPen));
        painter.setBrush(ToQColor(it.brush));
        // The first point is the centre and the second holds the half-sizes, not a corner. A
        // centre x of 10 with a half-size of 3 gives a box from 7 that is 6 wide.
        const PicturePoint c = pts[it.first], r = pts[it.first + 1];
        const QRectF box(std::round(c.x - r.x), std::round(c.y - r.y), std::round(2 * r.x),
                         std::round(2 * r.y));
        if (it.kind == PictureKind::Rect) painter.drawRect(box);
        else painter.drawEllipse(box);
        break;
      }
      case PictureKind::Polygon: {
        painter.setPen(it.penWidth > 0 ? MakePen(it) : QPen(Qt::NoPen));
        painter.setBrush(ToQColor(it.brush));
        QPointF poly[8];
        // The array on the stack has room for eight corners, so the count is limited to that
        // before copying.
        const std::uint32_t n = std::min<std::uint32_t>(it.count, 8);
        for (std::uint32_t i = 0; i < n; ++i) poly[i] = QPointF(pts[it.first + i].x, pts[it.first + i].y);
        painter.drawPolygon(poly, static_cast<int>(n));
        break;
      }
      case PictureKind::Text: {
        // The font is touched only when the size differs from the last text's, which saves work
        // over long runs of labels. Sizes below 1 are raised to 1, as Qt accepts only positive
        // point sizes.
        if (font.pointSizeF() != it.fontSize) {
          font.setPointSizeF(std::max(1.0f, it.fontSize));
          painter.setFont(font);
        }
        painter.setPen(ToQColor(it.pen));
        // Opaque mode fills the background of the text with the item's brush colour. It is
        // switched back afterwards because the mode would also fill the gaps of dotted lines drawn
        // later.
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(ToQColor(it.brush));
        const QString text = QString::fromUtf8(list.texts[it.text]);
        const QPointF at(pts[it.first].x, pts[it.first].y);
        // The large box only anchors the text: with left and top alignment its upper left corner
        // falls on the item's point.
        painter.drawText(QRectF(at, QSizeF(4000, 400)), Qt::AlignLeft | Qt::AlignTop, text);
        painter.setBackgroundMode(Qt::TransparentMode);
        break;
      }
      default:
        break;
    }
    ++k;
  }
}

// The widget inside the window that shows the picture and passes mouse events on. It keeps no
// drawing state of its own and reads everything through owner_, its parent widget.
class DrawCanvas : public QWidget {
 public:
  explicit DrawCanvas(DrawWindow* owner) : QWidget(owner), owner_(owner) {
    setObjectName("DrawCanvas");
    // Without tracking, Qt sends move events only while a button is held, so plain hovering causes
    // no work.
    setMouseTracking(false);
    // Tells Qt not to erase the background first, which avoids flicker but obliges paintEvent to
    // cover the whole exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    const QImage& img = owner_->Picture();
    // No picture exists until the first Present; until then the plain background colour is shown.
    if (img.isNull()) {
      p.fillRect(e->rect(), ToQColor(owner_->Session().o.BackgroundColor));
      return;
    }
    // Copies just the exposed rectangle, with the same coordinates in picture and widget, so no
    // scaling takes place.
    p.drawImage(e->rect().topLeft(), img, e->rect());
    // The canvas can be larger than the picture, for instance when a resize did not lead to a
    // repaint. The strips to the right and below are then filled, since Qt has not erased them.
    if (e->rect().right() >= img.width() || e->rect().bottom() >= img.height()) {
      p.fillRect(QRect(img.width(), 0, width(), height()), ToQColor(owner_->Session().o.BackgroundColor));
      p.fillRect(QRect(0, img.height(), width(), height()), ToQColor(owner_->Session().o.BackgroundColor));
    }
  }
  void resizeEvent(QResizeEvent*) override {
    DrawingSession& s = owner_->Session();
    // A MarkMode of 10 or more suppresses this repaint; BeforePainting uses that while it shows
    // the window in the middle of a painting, which would otherwise start a second one inside the
    // first.
    if (s.o.MarkMode >= 10 || !s.Drawable() || !owner_->isVisible()) return;
    s.BitmapMode = true;
    s.DrawNetwork(s.o.MarkMode, false);
  }
  void mousePressEvent(QMouseEvent* e) override {
    owner_->MousePressed(e->position().toPoint().x(), e->position().toPoint().y(),
                         e->button() == Qt::LeftButton);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    owner_->MouseMoved(e->position().toPoint().x(), e->position().toPoint().y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    owner_->MouseReleased(e->position().toPoint().x(), e->position().toPoint().y());
  }

 private:
  DrawWindow* owner_;
};

// The session refers to the caller's State and options, so both must outlive the window.
DrawWindow::DrawWindow(State& st, DrawWindowSettings& options) : st_(st), session_(st, options) {
  setObjectName("Form8");
  setWindowTitle("Draw");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  menuBar_ = new QMenuBar(this);
  layout->setMenuBar(menuBar_);
  canvas_ = new DrawCanvas(this);
  layout->addWidget(canvas_);
  canvas_->setMinimumSize(50, 50);
  move(options.place.Left.value_or(487), options.place.Top.value_or(5));
  // The stored height is that of the client area alone, so the menu bar's height is added to leave
  // the canvas its full share.
  resize(options.place.ClientWidth.value_or(629),
         options.place.ClientHeight.value_or(295) + menuBar_->sizeHint().height());
  // Set only after the canvas exists, because the session asks the view for its client size and
  // that is read from the canvas.
  session_.view = this;
  BuildMenus();
}

DrawWindow::~DrawWindow() { session_.view = nullptr; }

QWidget* DrawWindow::Canvas() const { return canvas_; }
// Never below 1, so that the coordinate transforms and the picture get a usable size even when the
// canvas has none.
int DrawWindow::ClientWidth() const { return std::max(1, canvas_->width()); }
int DrawWindow::ClientHeight() const { return std::max(1, canvas_->height()); }

// Does nothing for a silent repaint, so a hidden or minimized window stays as it is.
void DrawWindow::BeforePainting(bool show) {
  if (!show) return;
  if (isMinimized()) showNormal();
  if (!isVisible()) {
    const int mode = session_.o.MarkMode;
    session_.o.MarkMode = 10;  // the resize of showing does not paint by itself
    this->show();
    // Applies the layout at once instead of on a later event, so that DrawNetwork, which reads the
    // client size right after this call, gets the canvas's real size.
    if (layout()) layout()->activate();
    session_.o.MarkMode = mode;
  }
  raise();
}

// Painting goes into the kept picture, and update() only schedules the copy to the screen. The
// title changes only when show is set, so silent repaints keep the old one.
void DrawWindow::Present(const DisplayList& list, bool show, const std::string& caption) {
  PaintDisplayList(list, picture_);
  if (show) setWindowTitle(QString::fromUtf8(caption));
  canvas_->update();
}

// Saves the kept picture rather than the screen, so it works for a hidden window too; false when
// nothing has been painted yet.
bool DrawWindow::SaveBitmap(const std::string& fileName) {
  return !picture_.isNull() && picture_.save(QString::fromUtf8(fileName), "BMP");
}

void DrawWindow::Repaint(bool show) {
  session_.BitmapMode = true;
  session_.DrawNetwork(session_.o.MarkMode, show);
}

// Returns the nearest vertex whose reach covers the pixel, or 0. The reach is the larger half-size
// plus 3 pixels, so small vertices can still be caught: a radius of 4 gives 7, and a click 5 and 4
// pixels away hits because 25 + 16 = 41 is at most 49. At equal distance the lower number wins.
int DrawWindow::VertexAt(int px, int py) const {
  const net1* net = st_.CurrentNetwork;
  if (!session_.Drawable()) return 0;
  const VisibleArea& a = session_.ds.area;
  const PixelTransform t{a.XMin, a.YMin, a.XMax, a.YMax, ClientWidth(), ClientHeight()};
  int best = 0;
  double bestD = 1e300;
  for (int v = 1; v <= net->dimen; ++v) {
    const double dx = t.PxD(net->vd[v].x) - px, dy = t.PyD(net->vd[v].y) - py;
    const double r = std::max(VertexRadius(st_, session_.o, session_.ds, v, 0),
                              VertexRadius(st_, session_.o, session_.ds, v, 1)) + 3;
    const double d = dx * dx + dy * dy;
    if (d <= r * r && d < bestD) best = v, bestD = d;
  }
  return best;
}

void DrawWindow::MousePressed(int px, int py, bool leftButton) {
  // A press with another button, or beside every vertex, stores 0, which the move and release
  // handlers take as no drag.
  dragged_ = leftButton ? VertexAt(px, py) : 0;
}

void DrawWindow::MouseMoved(int px, int py) {
  // Checked at every move because the current network can change between events; the dragged
  // number may then exceed the new network's size.
  if (!dragged_ || !session_.Drawable() || dragged_ > st_.CurrentNetwork->dimen) return;
  const VisibleArea& a = session_.ds.area;
  const PixelTransform t{a.XMin, a.YMin, a.XMax, a.YMax, ClientWidth(), ClientHeight()};
  datav& d = st_.CurrentNetwork->vd[dragged_];
  // Writes straight into the network's own coordinates, so the move is permanent. The depth z is
  // left alone.
  d.x = t.WorldX(px);
  d.y = t.WorldY(py);
  Repaint(false);
}

void DrawWindow::MouseReleased(int px, int py) {
  if (dragged_) {
    // The release point is handled as a last move, so the vertex ends where the button was let go.
    MouseMoved(px, py);
    if (session_.o.aftermoving1) Repaint(false);
  }
  dragged_ = 0;
}

// A null parent means a top-level menu in the menu bar.
QMenu* DrawWindow::AddMenu(QMenu* parent, const char* caption) {
  return parent ? parent->addMenu(caption) : menuBar_->addMenu(caption);
}

// The action is stored under its name and the menu entry only looks that name up, so a click and a
// direct RunItem call take the same path. Names must be unique: adding one again replaces the
// action of the earlier entry.
void DrawWindow::AddItem(QMenu* menu, const char* name, const char* caption,
                         std::function<void()> action) {
  items_[name] = action;
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  connect(a, &QAction::triggered, this, [this, n = std::string(name)]() { RunItem(n); });
}

// True says that the name was found and its action run, not that the action achieved anything; a
// cancelled dialog still gives true.
bool DrawWindow::RunItem(const std::string& name) {
  auto it = items_.find(name);
  if (it == items_.end()) return false;
  it->second();
  return true;
}

void DrawWindow::BuildMenus() {
  DrawingSession& s = session_;
  // Copied into the menu actions but refers to the session, which is a member of this window. A
  // fresh environment is made for each run.
  auto layout = [&s](int type, int vertex = 0) {
    LayoutEnv env = s.Env();
    EnergyLayout(env, type, vertex);
  };
  // Wraps an action that changes coordinates: it is skipped without vertex data, and the window is
  // repainted afterwards even when the action returned early, as after a cancelled dialog.
  auto withNetwork = [this](auto f) {
    return [this, f]() {
      if (!st_.CurrentNetwork || !st_.CurrentNetwork->HasVertexData()) return;
      f();
      Repaint(true);
    };
  };
  QMenu* lay = AddMenu(nullptr, "Layout");
  QMenu* energy = AddMenu(lay, "Energy");
  QMenu* kk = AddMenu(energy, "Kamada-Kawai");
  AddItem(kk, "Free1", "Free", [layout]() { layout(1); });
  AddItem(kk, "Fixfirstandlast1", "Fix first and last", [layout]() { layout(2); });
  AddItem(kk, "Fixoneinthemiddle1", "Fix one in the middle", [this, layout]() {
    if (!session_.Drawable()) return;
    // The chosen vertex goes to layout type 3 as the one to keep fixed; cancelling leaves the
    // drawing untouched.
    std::int32_t v = 1;
    if (!InputVertex(st_, v, "Select vertex")) return;
    layout(3, v);
  });
  AddItem(kk, "Fixselectedvertices1", "Fix selected vertices", [layout]() { layout(5); });
  QMenu* fr = AddMenu(energy, "Fruchterman Reingold");
  AddItem(fr, "N2D2", "2D", [layout]() { layout(7); });
  AddItem(fr, "N3D2", "3D", [layout]() { layout(6); });
  QMenu* circ = AddMenu(lay, "Circular");
  AddItem(circ, "Original1", "Original",
          withNetwork([this]() { CircularLayout(st_, *st_.CurrentNetwork, true); }));
  AddItem(circ, "Random3", "Random", withNetwork([this]() { RandomCircularLayout(st_); }));
  AddItem(circ, "usingPermutation1", "using Permutation",
          withNetwork([this]() { PermutationCircularLayout(st_); }));
  AddItem(circ, "usingPartition1", "using Partition",
          withNetwork([this]() { PartitionCircularLayout(st_); }));

  QMenu* options = AddMenu(nullptr, "Options");
  QMenu* marks = AddMenu(options, "Mark Vertices Using");
  // The mode is captured by value, so each menu item keeps its own number.
  auto mark = [this](int m) {
    return [this, m]() {
      session_.o.MarkMode = m;
      Repaint(true);
    };
  };
  AddItem(marks, "Labels2", "Labels", mark(1));
  AddItem(marks, "Number1", "Numbers", mark(2));
  AddItem(marks, "No1", "No Labels", mark(0));
  AddItem(marks, "NoLabelsnoArrows1", "No Labels no Arrows", mark(4));
  QMenu* transform = AddMenu(options, "Transform");
  QMenu* fit = AddMenu(transform, "Fit Area");
  AddItem(fit, "maxxmaxymaxz1", "max(x),max(y),max(z)",
          withNetwork([this]() { NormalizeLayoutPerAxis(st_, true); }));
  AddItem(fit, "maxxyz1", "max(x,y,z)", withNetwork([this]() { NormalizeLayoutUniformly(st_); }));
  AddItem(transform, "Reflect1", "Reflect y axis",
          withNetwork([this]() { ReflectLayoutY(st_, session_.ds); }));
  AddItem(transform, "Rotate1", "Rotate 2D", withNetwork([this]() {
            double angle = 0;
            // The typed angle is passed on with its sign reversed: entering 90 calls RotateLayout
            // with -90.
            if (InputReal(st_, "Angle in degrees ", "", angle)) RotateLayout(st_, session_.ds, -angle);
          }));
  AddItem(transform, "Resize1", "Resize", withNetwork([this]() {
            double fx = 1, fy, fz;
            if (!InputReal(st_, "Resize factor in x direction", "", fx)) return;
            // Each factor starts from the one before, so a uniform resize needs only the first
            // number: x = 2 offers 2 for y and then for z. Cancelling at any prompt returns before
            // the layout is touched.
            fy = fx;
            if (!InputReal(st_, "Resize factor in y direction", "", fy)) return;
            fz = fy;
            if (!InputReal(st_, "Resize factor in z direction", "", fz)) return;
            ResizeLayout(st_, session_.ds, fx, fy, fz);
          }));
  AddItem(menuBar_->addMenu("Redraw"), "Redraw1", "Redraw", [this]() {
    session_.ds.MouseBusyCount = 0;
    // A default VisibleArea replaces the current one, so Redraw also leaves a zoomed view.
    session_.ds.area = VisibleArea{};
    Repaint(true);
  });
  QMenu* exportMenu = AddMenu(nullptr, "Export");
  AddItem(exportMenu, "Bitmap1", "Bitmap", [this]() {
    if (!session_.Drawable()) return;
    FileRequest req;
    req.title = "Save Bitmap";
    req.defaultExt = "bmp";
    req.filter = "Bitmap (*.bmp)|*.bmp";
    req.initialDir = st_.Export_Dir;
    auto ans = st_.platform.SaveFile(req);
    // Cancelling the file dialog ends the command silently; otherwise the first name is used, and
    // ExportBitmap repaints before it saves.
    if (!ans || ans->files.empty()) return;
    session_.ExportBitmap(ans->files.front());
  });
}

}  // namespace vexal
