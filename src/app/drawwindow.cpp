// The drawing window ("Form8", caption "Draw").
#include "app/drawwindow.h"

#include <QAction>
#include <QBuffer>
#include <QByteArray>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QLayout>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <cmath>
#include <optional>
#include <vector>

#include "core/dialogs.h"
#include "core/memory.h"
#include "core/safesave.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "core/ui/window_place.h"
#include "drawing/components_layout.h"
#include "drawing/eigen_layout.h"
#include "drawing/drawoptions.h"
#include "drawing/layer_average.h"
#include "drawing/layers.h"
#include "drawing/layouts.h"
#include "drawing/layoutinfo.h"
#include "drawing/rounding.h"
#include "drawing/selected_group.h"
#include "export/export.h"
#include "export/series.h"
#include "export/svg.h"
#include "platform/platform.h"

namespace vexal {

namespace {

QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Widths 0, 0.5 and 1 all give the one-pixel pen, while 2.5 keeps its real width. Filled shapes
// test for a width above 0 before they call this, so width 0 arrives here only from lines.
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
  // The part of the segment still inside runs from t0 to t1, as fractions of its length. Each of
  // the four borders can only shorten it.
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0, w - 1 - x0, y0, h - 1 - y0};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this border: it lies wholly outside when q is negative,
    // otherwise the border does not limit it. This also keeps the division below from dividing by
    // zero.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    // A negative p means the segment enters across this border, a positive one that it leaves.
    // From (-50, 20) to (150, 20) with w = 101, the left border gives t0 = 50/200 = 0.25 and the
    // right one t1 = 150/200 = 0.75, so x runs from 0 to 100.
    if (p[i] < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  // All four results are computed before any is stored, because both ends are measured from the
  // original x0 and y0.
  const double ax = x0 + t0 * dx, ay = y0 + t0 * dy, bx = x0 + t1 * dx, by = y0 + t1 * dy;
  x0 = ax, y0 = ay, x1 = bx, y1 = by;
  return true;
}

// A solid one-pixel line straight into the image's pixels: the painting of
// large networks is mostly such lines, and this path is several times faster
// than the painter's general one.
void ThinLine(QImage& image, double fx0, double fy0, double fx1, double fy1, QRgb colour) {
  const int w = image.width(), h = image.height();
  // Clipping comes first so that the loop below makes no more steps than the image is wide or
  // high, even for a vertex far outside a zoomed view, and so that the rounded values fit an int.
  if (!ClipSegment(fx0, fy0, fx1, fy1, w, h)) return;
  int x0 = static_cast<int>(std::lround(fx0)), y0 = static_cast<int>(std::lround(fy0));
  const int x1 = static_cast<int>(std::lround(fx1)), y1 = static_cast<int>(std::lround(fy1));
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // Integer line stepping: err holds the distance from the ideal line, and each round moves in x,
  // in y or in both. From (0, 0) to (4, 2), dx = 4, dy = -2 and err starts at 2; the pixels are
  // (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
  int err = dx + dy;
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  for (;;) {
    // A negative coordinate becomes a huge unsigned number, so one comparison per axis covers both
    // borders before the raw write.
    if (static_cast<unsigned>(x0) < static_cast<unsigned>(w) &&
        static_cast<unsigned>(y0) < static_cast<unsigned>(h))
      reinterpret_cast<QRgb*>(bits + y0 * stride)[x0] = colour;
    // The test stands after the write, so the end pixel is painted too and a line of length zero
    // still leaves one dot.
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

}  // namespace

// Paints the items in list order, later ones over earlier ones. With clear false the picture is
// kept and the list goes on top of it, which is how a drawing that arrives in parts is put
// together.
void PaintDisplayList(const DisplayList& list, QImage& image, bool clear) {
  const int w = std::max(list.width, 1), h = std::max(list.height, 1);
  // A picture of another size is replaced and filled whatever the clear flags say, since a new
  // QImage starts with undefined pixels. At equal size both the list and the caller must ask for
  // clearing.
  if (image.width() != w || image.height() != h)
    image = QImage(w, h, QImage::Format_RGB32), image.fill(ToQColor(list.background));
  else if (list.clear && clear)
    image.fill(ToQColor(list.background));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const auto& pts = list.points;
  // Lines go to the painter in batches of a bounded size: each is drawn on
  // its own, and a batch as long as the list would cost as much as it.
  constexpr std::size_t kBatch = 4096;
  std::vector<QLineF> batch;
  std::size_t k = 0;
  const std::size_t count = list.items.size();
  QFont font = painter.font();
  while (k < count) {
    const PictureItem& it = list.items[k];
    if (it.kind == PictureKind::Line) {
      // Consecutive lines of one pen go in one call.
      const bool thin = it.penWidth <= 1 && !it.dotted &&
                        (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32);
      const QRgb colour = ToQColor(it.pen).rgb();
      if (!thin) painter.setPen(MakePen(it));
      // The run ends at the first item that is no line or differs in colour, width or dots. The
      // pen is therefore set once for the whole run, and e becomes the next item to paint.
      std::size_t e = k;
      while (e < count && list.items[e].kind == PictureKind::Line && list.items[e].pen == it.pen &&
             list.items[e].penWidth == it.penWidth && list.items[e].dotted == it.dotted) {
        const PictureItem& l = list.items[e];
        const QLineF line(pts[l.first].x, pts[l.first].y, pts[l.first + 1].x, pts[l.first + 1].y);
        if (thin) {
          ThinLine(image, line.x1(), line.y1(), line.x2(), line.y2(), colour);
        } else {
          batch.push_back(line);
          if (batch.size() == kBatch) {
            painter.drawLines(batch.data(), static_cast<int>(batch.size()));
            batch.clear();
          }
        }
        ++e;
      }
      // The rest of the batch must be drawn before the next item, or shapes that belong on top of
      // these lines would end up under them.
      if (!batch.empty()) {
        painter.drawLines(batch.data(), static_cast<int>(batch.size()));
        batch.clear();
      }
      k = e;
      continue;
    }
    switch (it.kind) {
      case PictureKind::Dot:
      case PictureKind::Ellipse:
      case PictureKind::Rect: {
        // For filled shapes a width of 0 means no outline, unlike for lines, where it gives the
        // thin pen.
        painter.setPen(it.penWidth > 0 ? MakePen(it) : QPen(Qt::NoPen));
        painter.setBrush(ToQColor(it.brush));
        // The second point holds the two radii, not a position. Position and size are rounded
        // separately: centre 100 and radius 5.3 give a left edge of 95 and a width of 11.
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
        // The buffer holds eight corners, so points beyond the eighth are not drawn.
        const std::uint32_t n = std::min<std::uint32_t>(it.count, 8);
        for (std::uint32_t i = 0; i < n; ++i) poly[i] = QPointF(pts[it.first + i].x, pts[it.first + i].y);
        painter.drawPolygon(poly, static_cast<int>(n));
        break;
      }
      case PictureKind::Text: {
        // The font is set only when the size changes from the label before. Sizes below 1 are
        // raised to 1, because Qt accepts only point sizes above 0.
        if (font.pointSizeF() != it.fontSize) {
          font.setPointSizeF(std::max(1.0f, it.fontSize));
          painter.setFont(font);
        }
        painter.setPen(ToQColor(it.pen));
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(ToQColor(it.brush));
        const QString text = QString::fromUtf8(list.texts[it.text]);
        QPointF at(pts[it.first].x, pts[it.first].y);
        // A count of 2 means that a second point gives the right end for a label moved to the
        // left. In a picture 600 wide, a label 40 wide at 590 would end at 630; with a left end of
        // 575 it starts at 535 instead. It stays put if it would then begin below 0.
        if (it.count == 2 && at.x() < image.width()) {
          // A label that the right edge would cut goes left of its vertex.
          const qreal width = painter.fontMetrics().horizontalAdvance(text);
          const qreal leftEnd = pts[it.first + 1].x;
          if (at.x() + width > image.width() && leftEnd - width >= 0) at.setX(leftEnd - width);
        }
        // The large box only keeps the text from being cut or wrapped; with left and top alignment
        // its corner is the label's position.
        painter.drawText(QRectF(at, QSizeF(4000, 400)), Qt::AlignLeft | Qt::AlignTop, text);
        // In opaque mode Qt also fills the gaps of dotted lines, so the mode is put back before
        // the next item.
        painter.setBackgroundMode(Qt::TransparentMode);
        break;
      }
      default:
        break;
    }
    ++k;
  }
}

// The widget that shows the window's picture. It paints from the finished image and does no
// drawing in paintEvent; resizes and mouse events start the work through the owner's RunEvent, so
// that an error in them is reported there.
class DrawCanvas : public QWidget {
 public:
  explicit DrawCanvas(DrawWindow* owner) : QWidget(owner), owner_(owner) {
    setObjectName("DrawCanvas");
    setMouseTracking(false);
    setFocusPolicy(Qt::StrongFocus);  // typed keys reach the window through the picture
    // Qt no longer erases the background before a paint, so paintEvent has to cover every exposed
    // pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    const QImage& img = owner_->Picture();
    // Before the first drawing there is no image, and the exposed area gets the background colour.
    if (img.isNull()) {
      p.fillRect(e->rect(), ToQColor(owner_->Session().o.BackgroundColor));
      return;
    }
    p.drawImage(e->rect().topLeft(), img, e->rect());
    // While the canvas is larger than the picture, the strips to its right and below it are filled
    // here; without this they would keep old pixels.
    if (e->rect().right() >= img.width() || e->rect().bottom() >= img.height()) {
      p.fillRect(QRect(img.width(), 0, width(), height()), ToQColor(owner_->Session().o.BackgroundColor));
      p.fillRect(QRect(0, img.height(), width(), height()), ToQColor(owner_->Session().o.BackgroundColor));
    }
    // The circles and the zoom rectangle are drawn on the widget and not into the image. A saved
    // bitmap does not contain them, and moving them needs only an update, no new drawing.
    const MouseEditor& m = owner_->Mouse();
    for (const MouseEditor::GuideCircle& c : m.radiusCircles) {  // under Fix Radius
      p.setPen(QPen(ToQColor(c.colour), 1));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(c.cx, c.cy), c.rx, c.ry);
      p.setBrush(ToQColor(c.colour));
      p.drawEllipse(QPointF(c.cx, c.cy), 2.0, 2.0);
    }
    if (m.bandVisible) {  // the zoom rectangle, over the picture
      p.setPen(QPen(QColor(255, 0, 255), 1, Qt::DotLine));
      p.setBrush(Qt::NoBrush);
      // The band can be pulled in any direction, so the corners are sorted first: from (80, 60) to
      // (20, 90) the rectangle runs from (20, 60) to (80, 90).
      p.drawRect(QRect(QPoint(std::min(m.bandX0, m.bandX1), std::min(m.bandY0, m.bandY1)),
                       QPoint(std::max(m.bandX0, m.bandX1), std::max(m.bandY0, m.bandY1))));
    }
  }
  void resizeEvent(QResizeEvent*) override {
    owner_->SyncMenus();  // the scroll bars sit at the edges
    DrawingSession& s = owner_->Session();
    // BeforePainting sets MarkMode to 10 while it shows the window, and this test then keeps the
    // resize from starting a second drawing inside the one under way.
    if (s.o.MarkMode >= 10 || !s.Drawable() || !owner_->isVisible()) return;
    if (s.o.RealProportions1 && !HasRealProportions()) {
      // The size that keeps the proportions comes with a resize of its own,
      // which paints.
      owner_->ApplyRealProportions();
      // If the window could not take the wanted size, no matching resize has painted the picture,
      // so it is painted here as it is.
      if (!HasRealProportions()) Paint();
      return;
    }
    Paint();
  }
  bool HasRealProportions() const {
    const VisibleArea& a = owner_->Session().ds.area;
    const double w = a.XMax - a.XMin, h = a.YMax - a.YMin;
    // An area without width or height has no proportions to keep and counts as fitting. Otherwise
    // the shorter side is compared: an area 1 wide and 0.5 high on a canvas 600 wide asks for a
    // height of 300, and 299 to 301 pass, which allows for rounding.
    if (!(w > 0 && h > 0)) return true;
    return h >= w ? std::abs(width() - height() * w / h) <= 1 : std::abs(height() - width() * h / w) <= 1;
  }
  void Paint() {
    owner_->RunEvent([this] {
      DrawingSession& s = owner_->Session();
      s.BitmapMode = true;
      s.DrawNetwork(s.o.MarkMode, false);
    });
  }
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    // Buttons other than left, right and middle give no value and are ignored.
    if (auto b = ButtonOf(e->button()))
      owner_->RunEvent([&] { owner_->Mouse().Press(*b, KeysOf(e), at.x(), at.y()); });
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    owner_->RunEvent([&] {
      // In a move event button() is empty, so the held buttons are read from buttons(), and both
      // can be down at once.
      owner_->Mouse().Move((e->buttons() & Qt::LeftButton) != 0, (e->buttons() & Qt::RightButton) != 0,
                           at.x(), at.y());
    });
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    if (auto b = ButtonOf(e->button()))
      owner_->RunEvent([&] { owner_->Mouse().Release(*b, KeysOf(e), at.x(), at.y()); });
  }
  static std::optional<MouseButton> ButtonOf(Qt::MouseButton b) {
    if (b == Qt::LeftButton) return MouseButton::Left;
    if (b == Qt::RightButton) return MouseButton::Right;
    if (b == Qt::MiddleButton) return MouseButton::Middle;
    return std::nullopt;
  }
  static MouseKeys KeysOf(const QMouseEvent* e) {
    const Qt::KeyboardModifiers m = e->modifiers();
    return {(m & Qt::ShiftModifier) != 0, (m & Qt::AltModifier) != 0, (m & Qt::ControlModifier) != 0};
  }

 private:
  DrawWindow* owner_;
};

// The canvas exists before the view is set and the menus are built, since the session may then ask
// this window for its client size. The place comes last because it counts the height of the filled
// menu bar.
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
  session_.view = this;
  BuildMenus();
  // The window definition's place, then the settings file's, once the menus
  // are there (the menu bar has its final height); laid out at once, so that
  // a picture painted before the window is first shown (a replayed BITMAP
  // line) has that size as well.
  move(487, 5);
  resize(629, 295 + menuBar_->sizeHint().height());
  ApplyPlace(options.place);
  layout->activate();
}

// The session is a member and outlives this body, so it must not keep a pointer to a window that
// is being torn down.
DrawWindow::~DrawWindow() { session_.view = nullptr; }

QWidget* DrawWindow::Canvas() const { return canvas_; }
WindowPlace DrawWindow::Place() const { return WindowPlaceOf(*this, menuBar_->sizeHint().height()); }
void DrawWindow::ApplyPlace(const WindowPlace& place) {
  ApplyWindowPlace(*this, place, menuBar_->sizeHint().height());
}
// A width of at least 1 keeps later scaling away from a zero size, for instance before the layout
// has run.
int DrawWindow::ClientWidth() const { return std::max(1, canvas_->width()); }
int DrawWindow::ClientHeight() const { return std::max(1, canvas_->height()); }

// The window's part of a drawing (showing the window, painting the list
// into the picture, saving it) is done outside the command's cap: the
// toolkit does not survive an allocation that fails (see MemoryCapLifted).
void DrawWindow::BeforePainting(bool show) {
  const MemoryCapLifted lifted;
  // Every drawing starts with no part painted, so its first part or its final list is the one that
  // clears the picture.
  partPainted_ = false;
  if (!show) return;
  if (isMinimized()) showNormal();
  if (!isVisible()) {
    // The user's MarkMode is kept across show() and the layout run, then put back, as the drawing
    // that follows reads it. Activating the layout at once gives the canvas its final size before
    // anything is painted.
    const int mode = session_.o.MarkMode;
    session_.o.MarkMode = 10;  // the resize of showing does not paint by itself
    this->show();
    if (layout()) layout()->activate();
    session_.o.MarkMode = mode;
  }
  raise();
}

void DrawWindow::PresentPart(const DisplayList& part) {
  const MemoryCapLifted lifted;
  // Only the first part may clear; the flag set afterwards makes each later part, and the closing
  // Present, paint over what is already there.
  PaintDisplayList(part, picture_, !partPainted_);
  partPainted_ = true;
}

void DrawWindow::Present(const DisplayList& list, bool show, const std::string& caption) {
  const MemoryCapLifted lifted;
  // After parts this adds the last list on top without clearing; for a drawing that came in one
  // piece it clears as usual. The flag is then reset for the next drawing.
  PaintDisplayList(list, picture_, !partPainted_);
  partPainted_ = false;
  if (show) setWindowTitle(QString::fromUtf8(caption));
  ShowLayoutItemsForView();
  canvas_->update();
}

bool DrawWindow::SaveBitmap(const std::string& fileName, std::string& problem) {
  const MemoryCapLifted lifted;
  // Without a picture the result is false and no file is touched; problem is filled only through
  // SaveBytes.
  if (picture_.isNull()) return false;
  // The picture is encoded in memory and saved safely, so that a failed
  // save leaves an older bitmap of that name whole.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !picture_.save(&buffer, "BMP")) return false;
  return SaveBytes(fileName, {std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))},
                   &problem);
}

// The menu actions call this after they have moved vertices; it draws again in the current
// MarkMode.
void DrawWindow::Repaint(bool show) {
  session_.BitmapMode = true;
  session_.DrawNetwork(session_.o.MarkMode, show);
}

int DrawWindow::VertexAt(int px, int py) const { return mouse_.HitTestVertex(px, py); }

// These three calls drive the mouse editor by plain coordinates, without Qt events or modifier
// keys, and take the same path through mouse_ as the canvas does.
void DrawWindow::MousePressed(int px, int py, bool leftButton) {
  mouse_.Press(leftButton ? MouseButton::Left : MouseButton::Right, {}, px, py);
}

void DrawWindow::MouseMoved(int px, int py) { mouse_.Move(true, true, px, py); }

void DrawWindow::MouseReleased(int px, int py) {
  // A zoom is drawn with the right button, so its release has to be reported for that button;
  // anything else ends as a left release.
  mouse_.Release(mouse_.PickedVertex == MouseEditor::Zooming ? MouseButton::Right : MouseButton::Left,
                 {}, px, py);
}

QMenu* DrawWindow::AddMenu(QMenu* parent, const char* caption) {
  return parent ? parent->addMenu(caption) : menuBar_->addMenu(caption);
}

void DrawWindow::AddItem(QMenu* menu, const char* name, const char* caption,
                         std::function<void()> action) {
  // The action is stored by name, and the menu signal calls RunItem with that name instead of the
  // action itself. Whoever replaces the entry in items_ later changes what the menu does, and
  // clicks and calls by name share one path for errors.
  items_[name] = action;
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  connect(a, &QAction::triggered, this, [this, n = std::string(name)]() { RunItem(n); });
}

// A zoomed view offers "Selected group only" instead of the layouts of the
// whole network, and no Spin; "Fix selected vertices", the layers, the
// grasping of classes and the SVG pictures of classes need the partition's
// colours.
void DrawWindow::ShowLayoutItemsForView() {
  const bool zoomed = !session_.ds.area.Full();
  const bool classes = session_.ds.DrawPartition;
  auto show = [this](const char* n, bool on) {
    // An item that does not exist is skipped, so this method can already run while the menus are
    // only partly built.
    if (QAction* a = findChild<QAction*>(n)) a->setVisible(on);
  };
  for (const char* n : {"Free1", "FreeonComponents1", "Fixfirstandlast1", "Fixoneinthemiddle1", "Spin1"})
    show(n, !zoomed);
  show("Fixselectedvertices1", !zoomed && classes);
  show("Selectedgrouponly1", zoomed);
  for (const char* n : {"usingPartition1", "Layers1", "Grasp1", "Partition2"}) show(n, classes);
  // This only hides the item; it is shown by the zoomChanged callback, once the stack has an
  // entry.
  if (session_.ds.zoomStack.empty()) show("ZoomOut1", false);
}

// Returns false only for an unknown name. A command that failed still gives true, because its
// failure has been told to the user here.
bool DrawWindow::RunItem(const std::string& name) {
  auto it = items_.find(name);
  if (it == items_.end()) return false;
  // A layout or a picture that runs out of memory or stops at an error is
  // undone and said; the drawing goes on.
  const auto run = [&] {
    const NumberingScope numbers(st_);
    it->second();
  };
  // Stopped() is left out of the messages, so a command that ended that way gives no warning.
  if (const CommandOutcome outcome = RunWithinMemory(st_, run); !outcome && !outcome.Stopped()) {
    const QAction* a = findChild<QAction*>(QString::fromStdString(name));
    // The ampersand that marks a shortcut letter is removed for the message, so "&Free" is told as
    // "Free"; without an action the internal name is used.
    const std::string item = a ? a->text().remove('&').toStdString() : name;
    if (outcome.OutOfMemory()) {
      ShowWarning(st_, "Not enough memory to run " + item + "!");
    } else {
      ReportCommandError(st_, "The command " + item + " stopped because of an error: " + outcome.error);
    }
  }
  // The menus are synchronised after a failure as well, since the command may have changed state
  // before it stopped.
  SyncMenus();
  return true;
}

// The counterpart of RunItem for paints and mouse events: the same protection, but with a message
// about the drawing and without synchronising the menus.
void DrawWindow::RunEvent(const std::function<void()>& event) {
  if (const CommandOutcome outcome = RunWithinMemory(st_, event); !outcome && !outcome.Stopped()) {
    if (outcome.OutOfMemory()) {
      ShowWarning(st_, "Not enough memory to draw the network!");
    } else {
      ReportCommandError(st_, "The drawing stopped because of an error: " + outcome.error);
    }
  }
}

std::vector<std::string> DrawWindow::ItemNames() const {
  std::vector<std::string> names;
  names.reserve(items_.size());
  for (const auto& entry : items_) names.push_back(entry.first);
  return names;
}

// Builds the menus once, from the constructor. The order matters: items must exist before code
// that looks them up by name, so the visibility and check marks are set again at the end, when all
// menus are there.
void DrawWindow::BuildMenus() {
  DrawingSession& s = session_;
  // The Kamada-Kawai item chosen last is the submenu's default (bold).
  auto layout = [this, &s](int type, int vertex = 0) {
    LayoutEnv env = s.Env();
    EnergyLayout(env, type, vertex);
  };
  // Wraps a layout that moves vertices: without a network or vertex records nothing happens,
  // otherwise the layout runs and the picture is drawn again.
  auto withNetwork = [this](auto f) {
    return [this, f]() {
      if (!st_.CurrentNetwork || !st_.CurrentNetwork->HasVertexData()) return;
      f();
      Repaint(true);
    };
  };
  QMenu* lay = MenuAt("Layout");
  QMenu* kk = MenuAt("Layout/Energy/Kamada-Kawai");
  // The item becomes the bold default before its layout runs, so it stays the default even when
  // the user cancels the question that follows.
  auto asDefault = [this, kk](const char* name, auto f) {
    return [this, kk, name, f]() {
      if (QAction* a = findChild<QAction*>(name)) kk->setDefaultAction(a);
      f();
    };
  };
  AddItem(kk, "Free1", "Free", asDefault("Free1", [layout]() { layout(1); }));
  AddItem(kk, "Fixfirstandlast1", "Fix first and last",
          asDefault("Fixfirstandlast1", [layout]() { layout(2); }));
  AddItem(kk, "Fixoneinthemiddle1", "Fix one in the middle", asDefault("Fixoneinthemiddle1", [this, layout]() {
            if (!session_.Drawable()) return;
            std::int32_t v = 1;
            // The question proposes vertex 1; on Cancel no layout is started.
            if (!InputVertex(st_, v, "Select vertex")) return;
            layout(3, v);
          }));
  AddItem(kk, "Fixselectedvertices1", "Fix selected vertices",
          asDefault("Fixselectedvertices1", [layout]() { layout(5); }));
  AddItem(kk, "Selectedgrouponly1", "Selected group only", [&s]() { SelectedGroupOnlyLayout(s); });
  if (QAction* a = findChild<QAction*>("Free1")) kk->setDefaultAction(a);
  QMenu* fr = MenuAt("Layout/Energy/Fruchterman Reingold");
  AddItem(fr, "N2D2", "2D", [layout]() { layout(7); });
  AddItem(fr, "N3D2", "3D", [layout]() { layout(6); });
  AddOptionItems("Layout/Energy");
  BuildLayerMenus(lay, kk);
  if (QAction* a = findChild<QAction*>("FreeonComponents1")) {
    a->setShortcut(QKeySequence("Ctrl+K"));
    // The stored function is copied first, because the new entry calls it; reading items_ at run
    // time would make it call itself. This has to come after BuildLayerMenus, which creates the
    // item.
    const auto run = items_["FreeonComponents1"];
    items_["FreeonComponents1"] = [kk, a, run]() {
      kk->setDefaultAction(a);
      run();
    };
  }
  ShowLayoutItemsForView();
  // Layout > EigenValues > "1 2 3": the spectral layout; the item's caption
  // keeps the last accepted answer, which the next question proposes. The
  // first proposal asks for three distinct eigenvalues: equal ranks ask for
  // several eigenvectors of one eigenvalue, which most networks lack.
  AddItem(MenuAt("Layout/EigenValues"), "N1231", "1 2 3", [this]() {
    net1* net = st_.CurrentNetwork;
    // The pointer is used only after Drawable() has agreed. A network without lines has no
    // spectrum to build a layout on.
    if (!session_.Drawable() || net->LineCount() == 0) return;
    QAction* item = findChild<QAction*>("N1231");
    const std::string proposal = item != nullptr ? item->text().toStdString() : "1 2 3";
    const auto answer = st_.platform.InputQuery(
        {"Obtain layout using selected eigenvalues", "Input selected 2 or 3 eigenvalues (may be equal)", proposal});
    if (!answer) return;
    EigenRequest rq;
    if (!ParseEigenRequest(*answer, rq)) {
      ShowWarning(st_, "You must select 2 or 3 eigenvectors!");
      return;
    }
    // The caption changes only after the answer was understood, so a mistyped list is never
    // proposed again. It stays even when the computation below sets no positions.
    if (item != nullptr) item->setText(QString::fromStdString(*answer));
    // Without new positions there is nothing to normalise or draw, and the question is not asked.
    if (!EigenvectorLayout(st_, rq.ra, rq.rj, rq.ri, rq.steps, session_.o.LineValueMode).positionsSet) return;
    if (AskYesNo(st_, "Normalize result to [0, 1] interval?")) NormalizeLayoutPerAxis(st_, true);
    Repaint(true);
  });
  QMenu* circ = MenuAt("Layout/Circular");
  AddItem(circ, "Original1", "Original",
          withNetwork([this]() { CircularLayout(st_, *st_.CurrentNetwork, true); }));
  AddItem(circ, "Random3", "Random", withNetwork([this]() { RandomCircularLayout(st_); }));
  AddItem(circ, "usingPermutation1", "using Permutation",
          withNetwork([this]() { PermutationCircularLayout(st_); }));
  AddItem(circ, "usingPartition1", "using Partition",
          withNetwork([this]() { PartitionCircularLayout(st_); }));

  QMenu* options = MenuAt("Options");
  AddOptionItems("Options");
  BuildMouseMenus(options);
  // Info: measurements of the layout, reported and marked in a new partition.
  QMenu* info = MenuAt("Info");
  // Each item switches on one measurement of the same command; "All Properties" passes all
  // switches together.
  auto measure = [this](LayoutInfoSwitches on) { return [this, on]() { LayoutInfoCommand(session_, on); }; };
  AddItem(info, "ClosestVertices1", "Closest Vertices", measure({.closest = true}));
  AddItem(info, "SmallestAngle1", "Smallest Angle", measure({.angle = true}));
  AddItem(info, "ShortestLongestLine1", "Shortest/Longest Line", measure({.lengths = true}));
  AddItem(info, "NoofCrossings1", "No. of Crossings", measure({.crossings = true}));
  AddItem(info, "VertexClosesttoLine1", "Vertex Closest to Line", measure({.vertexToLine = true}));
  AddItem(info, "AllProperties1", "All Properties", measure(LayoutInfoSwitches::All()));
  AddOptionItems("Spin");
  QMenu* exportMenu = MenuAt("Export");
  QMenu* twoD = MenuAt("Export/2D");
  // Export > 2D > EPS/PS: the picture of the whole layout in one of six modes.
  AddItem(twoD, "EPSPS1", "EPS/PS", [this]() {
    if (!session_.Drawable()) return;
    FileRequest req;
    req.title = "Save EPS/PS";
    req.filter =
        "EPS - WYSIWYG (*.eps)|*.eps|EPS - Clip (*.eps)|*.eps|EPS - NoClip (*.eps)|*.eps|"
        "PS - WYSIWYG (*.ps)|*.ps|PS - Clip (*.ps)|*.ps|PS - NoClip (*.ps)|*.ps";
    req.filterIndex = st_.options.EpsFilter;
    req.initialDir = st_.Export_Dir;
    auto ans = st_.platform.SaveFile(req);
    if (!ans || ans->files.empty()) return;
    const std::string file = ans->files.front();
    // The chosen format is remembered only after the dialog was accepted, and proposed the next
    // time.
    st_.options.EpsFilter = ans->filterIndex;
    // A file name without a folder leaves the remembered export folder as it is.
    if (!FolderOf(file).empty()) st_.Export_Dir = FolderOf(file);
    // The export defaults are copied when the item runs, so later changes to them count without
    // building the menu again; without any, the built-in values serve.
    const ExportDialogSettings defaults = exportDefaults_ ? *exportDefaults_ : ExportDialogSettings{};
    const ExportInputs in = DrawingExportInputs(st_, session_.o, session_.ds, defaults, file,
                                                ans->filterIndex, ClientWidth(), ClientHeight());
    ExportEpsOrSvg(st_, in);
  });
  // Export > 2D > SVG: the picture as an SVG document with its HTML page, in
  // eight kinds that differ in the groups a viewer can switch on and off.
  QMenu* svgMenu = MenuAt("Export/2D/SVG");
  // Makes the action for one of the eight kinds. The kind and the line-value switch are copied
  // into it, as this function has long returned when the item is clicked.
  auto svg = [this](int kind, bool lineValues) {
    return [this, kind, lineValues]() {
      if (!session_.Drawable()) return;
      DrawWindowSettings& o = session_.o;
      st_.CurrentLine.clear();
      // Kinds 4 and 6 can be saved only as a page, so their dialog has a single filter with index
      // 1, and the remembered choice is set back to 1 with it.
      const bool pageOnly = kind == 4 || kind == 6;
      FileRequest req;
      req.title = "Save SVG";
      req.filter = pageOnly ? "HTML with SVG (*.htm)|*.htm"
                            : "HTML with SVG (*.htm)|*.htm|SVG with Controls (*.svg)|*.svg";
      req.filterIndex = pageOnly ? 1 : o.SVG1Tag;
      req.initialDir = st_.Export_Dir;
      auto ans = st_.platform.SaveFile(req);
      if (!ans || ans->files.empty()) return;
      if (!FolderOf(ans->files.front()).empty()) st_.Export_Dir = FolderOf(ans->files.front());
      o.SVG1Tag = pageOnly ? 1 : ans->filterIndex;
      // "pic" becomes "pic.svg"; the page's name "pic.htm" names the picture "pic.svg".
      std::string file = WithDefaultExtension(ans->files.front(), ".svg");
      if (file.size() >= 4 && file.compare(file.size() - 4, 4, ".htm") == 0)
        file.replace(file.size() - 4, 4, ".svg");
      const ExportDialogSettings defaults = exportDefaults_ ? *exportDefaults_ : ExportDialogSettings{};
      ExportInputs in = DrawingExportInputs(st_, o, session_.ds, defaults, file, 1, ClientWidth(),
                                            ClientHeight());
      in.req.SvgKind = kind;
      // Only kinds 6 and 7 pass lineValues and take their style from the three options; of the
      // others, kind 8 sets the flag to 1 and the rest to 0.
      in.req.SvgFlag = lineValues ? SvgLineValueStyle(o.UseColors1, o.UseGrayScale1, o.DifferentWidths1)
                                  : (kind == 8 ? 1 : 0);
      // The second partition gives the clusters, the third the colours, when
      // both fit the network; otherwise the current partition does both.
      const clu1* clusters = nullptr;
      const clu1* colours = nullptr;
      if (session_.ds.DrawPartition) {
        const std::int32_t n = st_.CurrentNetwork->dimen;
        const clu1* second = st_.SecondPartition;
        const clu1* third = st_.ThirdPartition;
        // Both extra partitions must exist and match the network. For 10 vertices, two partitions
        // of 10 are used; with 10 and 8 the current partition gives clusters and colours alike.
        if (!second || !third || second->dimen != third->dimen || second->dimen != n) {
          clusters = colours = st_.CurrentPartition;
        } else {
          clusters = second, colours = third;
          // The message comes only for the kinds 3 to 5; the other kinds use the two partitions
          // without a word.
          if (kind >= 3 && kind <= 5)
            st_.platform.Message({MessageKind::Information,
                                  "Two partitions used - the second will determine clusters, the third colors!",
                                  {Button::Ok}});
        }
      }
      in.req.ClusterPartition = clusters;
      in.req.ColourPartition = colours;
      SvgExtras extras;
      extras.relations = in.relations;
      // A series goes through ExportSeries with the same inputs and extras. The callback sets the
      // window title to the session's caption, and the single export below is skipped.
      if (seriesAll_) {
        ExportSeries(session_, in, extras, [this]() { setWindowTitle(QString::fromStdString(session_.Caption())); });
        return;
      }
      in.svgWriter = MakeSvgPictureWriter(std::move(extras));
      ExportEpsOrSvg(st_, in);
    };
  };
  AddItem(svgMenu, "General1", "General", svg(1, false));
  AddItem(svgMenu, "LabelsArcsEdges1", "Labels/Arcs/Edges", svg(2, false));
  QMenu* svgPartition = MenuAt("Export/2D/SVG/Partition");
  AddItem(svgPartition, "Classes1", "Classes", svg(3, false));
  AddItem(svgPartition, "NestedClasses1", "Nested Classes", svg(4, false));
  AddItem(svgPartition, "Classes11", "Classes with semi-lines", svg(5, false));
  QMenu* svgValues = MenuAt("Export/2D/SVG/Line Values");
  AddItem(svgValues, "NestedClasses2", "Nested Classes", svg(6, true));
  AddItem(svgValues, "Classes2", "Classes", svg(7, true));
  AddOptionItems("Export/2D/SVG/Line Values/Options");
  AddItem(svgMenu, "MultipleNetworks1", "Multiple Relations Network", svg(8, false));
  BuildExportMenus(exportMenu);
  AddOptionItems("");
  BuildStepMenus(options, svgMenu);
  BuildScrollBars();
  ArrangeMenus();
  // Repeated for the items added since the first call, such as those of the classes and Spin,
  // which did not exist then.
  ShowLayoutItemsForView();
  SyncMenus();
}

// Move > Fix, Grasp, Grid and Circles; Options > Select All; Zoom Out
// (shown only while there is a zoom to go back to).
void DrawWindow::BuildMouseMenus(QMenu* options) {
  QMenu* move = AddMenu(nullptr, "Move");
  QMenu* fix = AddMenu(move, "Fix");
  // Makes the item checkable on first use, so the same helper serves for creating the marks and
  // for updating them.
  auto check = [this](const char* name, bool on) {
    if (QAction* a = findChild<QAction*>(name)) a->setCheckable(true), a->setChecked(on);
  };
  // Qt flips the mark of a checkable item on each click, so the marks are set again from the mouse
  // editor's own flags, which are what really counts.
  auto syncFix = [this, check]() {
    check("x2", mouse_.FixX), check("y2", mouse_.FixY), check("radius1", mouse_.FixRadius);
  };
  AddItem(fix, "x2", "x", [this, syncFix]() { mouse_.SetFix(0), syncFix(); });
  AddItem(fix, "y2", "y", [this, syncFix]() { mouse_.SetFix(1), syncFix(); });
  AddItem(fix, "radius1", "Radius", [this, syncFix]() { mouse_.SetFix(2), syncFix(); });
  QMenu* grasp = AddMenu(move, "Grasp");
  // The three choices exclude each other. Clicking the active one would clear its mark in Qt;
  // setting all three from Grasp puts it back.
  auto syncGrasp = [this, check]() {
    check("ClosestClassonly1", mouse_.Grasp == 0), check("ClosestClassandHigher1", mouse_.Grasp == 1),
        check("ClosestClassandLower1", mouse_.Grasp == 2);
  };
  AddItem(grasp, "ClosestClassonly1", "Closest Class only", [this, syncGrasp]() { mouse_.Grasp = 0, syncGrasp(); });
  AddItem(grasp, "ClosestClassandHigher1", "Closest Class and Higher", [this, syncGrasp]() { mouse_.Grasp = 1, syncGrasp(); });
  AddItem(grasp, "ClosestClassandLower1", "Closest Class and Lower", [this, syncGrasp]() { mouse_.Grasp = 2, syncGrasp(); });
  AddItem(move, "Minstep1", "Grid ", [this]() { mouse_.GridDialog(); });
  AddItem(move, "Circles1", "Circles", [this]() { mouse_.CirclesDialog(); });
  AddItem(options, "Selectall1", "Select All", [this]() { mouse_.SelectAll(); });
  syncFix();
  syncGrasp();
  // This item sits directly in the menu bar and does not go through AddItem, so its name, its
  // entry in items_ and its signal are set by hand. Without the entry RunItem would not find it.
  QAction* zoom = menuBar_->addAction("Zoom Out");
  zoom->setObjectName("ZoomOut1");
  zoom->setVisible(false);
  items_["ZoomOut1"] = [this]() { mouse_.ZoomOut(); };
  connect(zoom, &QAction::triggered, this, [this]() { RunItem("ZoomOut1"); });
  // The callbacks touch Qt widgets, so they are wrapped to run outside the memory cap, for the
  // reason given at BeforePainting.
  mouse_.zoomChanged = WithoutMemoryCap([this, zoom]() {
    zoom->setVisible(!session_.ds.zoomStack.empty());
    ApplyRealProportions();  // a zoom takes the proportions of its area
  });
  // Circles and the zoom band lie over the picture, so a repaint of the widget is enough to show
  // their change.
  mouse_.overlayChanged = WithoutMemoryCap([this]() { canvas_->update(); });
}

// Layout > Tile Components, Kamada-Kawai > Separate Components and the
// Layers menu (type of layout and resolution live with the menu items).
void DrawWindow::BuildLayerMenus(QMenu* lay, QMenu* kk) {
  QAction* component = menuBar_->addAction("Component");
  component->setObjectName("Component1");
  component->setVisible(false);
  AddItem(kk, "FreeonComponents1", "Separate Components", [this, component]() {
    // The layout calls back with the component in work and their number. With 2 and 5 the menu bar
    // shows "Component: 2/5"; a first number of 0 hides the text again.
    KamadaKawaiComponentsEnergyLayout(session_.Env(), [component](int c, int k) {
      component->setVisible(c > 0);
      component->setText(QString::fromStdString("Component: " + std::to_string(c) + "/" + std::to_string(k)));
    });
  });
  AddItem(lay, "TileComponents1", "Tile Components", [this]() {
    if (!ComponentLayoutReady(st_)) return;
    TileComponentsLayout(st_, true);
    Repaint(true);
  });
  // The type and the resolution are shared by many actions that run long after this function has
  // returned; each action holds a share of the pointer, so the state lives as long as any of them.
  auto menu = std::make_shared<LayersMenuState>();
  QMenu* layers = AddMenu(nullptr, "Layers");
  auto place = [this](bool random, bool inY) {
    return [this, random, inY]() {
      // The layers come from the partition, so nothing happens unless one is drawn, and the
      // picture is drawn again only when the layout was made.
      if (session_.ds.DrawPartition && LayersLayout(st_, random, inY)) Repaint(true);
    };
  };
  AddItem(layers, "Fixed1", "In y Direction", place(false, true));
  AddItem(layers, "Random2", "In y Direction + Random in x", place(true, true));
  AddItem(layers, "Fixedinz1", "In z Direction", place(false, false));
  AddItem(layers, "Inzdirectionrandom1", "In z Direction + Random in xy", place(true, false));
  auto optimise = [this, menu](int dir, bool xy) {
    return [this, menu, dir, xy]() {
      if (!session_.ds.DrawPartition) return;
      const LayoutEnv env = session_.Env();
      // The factor is read at each click, so a change of resolution counts for the next run. The
      // direction is 1 for forward, -1 for backward and 2 for complete.
      const bool moved = xy ? OptimizeLayersInXY(env, dir, menu->Factor())
                            : OptimizeLayersInXDirection(env, dir, menu->Factor());
      if (moved) Repaint(true);
      else st_.platform.Message({MessageKind::Plain, "Not changed!", {Button::Ok}});
    };
  };
  QMenu* inX = AddMenu(layers, "Optimize Layers in x Direction");
  inX->menuAction()->setObjectName("Inxyoptimize1");
  AddItem(inX, "Forward1", "Forward", optimise(1, false));
  AddItem(inX, "Backward1", "Backward", optimise(-1, false));
  AddItem(inX, "Complete1", "Complete", optimise(2, false));
  QMenu* inXY = AddMenu(layers, "Optimize Layers in xy Plane");
  inXY->menuAction()->setObjectName("Optimizelayersinxyz1");
  AddItem(inXY, "Forward4", "Forward", optimise(1, true));
  AddItem(inXY, "Backward4", "Backward", optimise(-1, true));
  AddItem(inXY, "Complete2", "Complete", optimise(2, true));
  // Averaging: the vertices of the chosen layers move to the mean of their
  // neighbours, 100 passes; only while a partition is drawn.
  auto average = [this](int mode) {
    return [this, mode]() {
      if (session_.ds.DrawPartition && AverageLayerCoordinates(st_, mode)) Repaint(true);
    };
  };
  QMenu* avgX = AddMenu(layers, "Averaging x Coordinate");
  avgX->menuAction()->setObjectName("Averaging1");
  AddItem(avgX, "Forward2", "Forward", average(1));
  AddItem(avgX, "Backward2", "Backward", average(-1));
  AddItem(avgX, "SelectedVertex1", "Selected Vertex", average(10));
  QMenu* avgXY = AddMenu(layers, "Averaging x and y Coordinates");
  avgXY->menuAction()->setObjectName("Averagingx1");
  AddItem(avgXY, "Forward3", "Forward", average(2));
  AddItem(avgXY, "Backward3", "Backward", average(-2));
  AddItem(avgXY, "SelectedVertex2", "Selected Vertex", average(20));
  AddItem(layers, "Tile1", "Tile in x Direction", [this, menu]() {
    if (TileLayersInX(st_, menu->Factor())) Repaint(true);
  });
  AddItem(layers, "Tile2", "Tile in xy Plane", [this, menu]() {
    if (TileLayersInXY(st_, menu->Factor())) Repaint(true);
  });
  QMenu* type = AddMenu(layers, "Type of Layout");
  // Shows the items of one type and hides those of the other. Submenus are found through the
  // object names given to their menuAction() above, so a name changed there must be changed here
  // too.
  auto setType = [this, menu](bool threeD) {
    menu->threeD = threeD;
    for (const char* n : {"Fixed1", "Random2", "Inxyoptimize1", "Averaging1", "Tile1"})
      if (QAction* a = findChild<QAction*>(n)) a->setVisible(!threeD);
    for (const char* n : {"Fixedinz1", "Optimizelayersinxyz1", "Averagingx1", "Tile2", "Inzdirectionrandom1"})
      if (QAction* a = findChild<QAction*>(n)) a->setVisible(threeD);
    for (auto [n, on] : {std::pair{"N2D1", !threeD}, std::pair{"N3D1", threeD}})
      if (QAction* a = findChild<QAction*>(n)) a->setCheckable(true), a->setChecked(on);
  };
  AddItem(type, "N2D1", "2D", [setType]() { setType(false); });
  AddItem(type, "N3D1", "3D", [setType]() { setType(true); });
  QMenu* resolution = AddMenu(layers, "Resolution");
  // The tags -1, 0, 2 and 6 stand for the four items. Exactly the item whose tag was chosen gets
  // the mark.
  auto setResolution = [this, menu](int tag) {
    menu->resolutionTag = tag;
    for (auto [n, t] : {std::pair{"Minimal1", -1}, std::pair{"Low1", 0}, std::pair{"Middle1", 2},
                        std::pair{"High1", 6}})
      if (QAction* a = findChild<QAction*>(n)) a->setCheckable(true), a->setChecked(t == tag);
  };
  AddItem(resolution, "Minimal1", "Minimal", [setResolution]() { setResolution(-1); });
  AddItem(resolution, "Low1", "Low", [setResolution]() { setResolution(0); });
  AddItem(resolution, "Middle1", "Middle", [setResolution]() { setResolution(2); });
  AddItem(resolution, "High1", "High", [setResolution]() { setResolution(6); });
  // The start state is set by the same functions as a click, after all items exist, so marks,
  // visibility and the stored state agree: 2D and minimal resolution.
  setType(false);
  setResolution(-1);
}

}  // namespace vexal
