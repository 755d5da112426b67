// A large output buffer in front of a TextWriter for the writers of big files.
#include "files/outbuffer.h"

#include "core/stop.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/text.h"

namespace vexal {

namespace {

constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr std::uint64_t kIntPow10[] = {1,         10,         100,         1000,      10000,
                                       100000,    1000000,    10000000,    100000000,
                                       1000000000};
constexpr int kMaxFastDecimals = 9;
constexpr int kMaxFastText = 1 + 16 + 1 + kMaxFastDecimals;  // sign, digits, point, decimals

// Right-aligns the text [begin, end) in `width` by moving it; returns the end.
char* Align(char* begin, char* end, int width) {
  const auto length = end - begin;
  if (width <= 0 || length >= width) return end;
  const auto pad = width - length;
  std::memmove(begin + pad, begin, static_cast<std::size_t>(length));
  std::memset(begin, ' ', static_cast<std::size_t>(pad));
  return begin + width;
}

}  // namespace

std::string TinyRealText(double x, int decimals) {
  // One unit of the last decimal: taken once for the usual numbers of
  // decimals, since the writers ask for every line value.
  static const std::array<double, 16> kUnit = [] {
    std::array<double, 16> unit{};
    for (int d = 0; d < 16; ++d) unit[static_cast<std::size_t>(d)] = std::pow(10.0, -d);
    return unit;
  }();
  const double unit = decimals >= 0 && decimals < 16 ? kUnit[static_cast<std::size_t>(decimals)]
                                                     : std::pow(10.0, -decimals);
  if (x == 0 || !(std::fabs(x) < unit)) return std::string();
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

char* FormatInt(char* p, std::int64_t x, int width) {
  char* end = std::to_chars(p, p + 24, x).ptr;
  return Align(p, end, width);
}

// The value scaled by 10^decimals is rounded to the nearest integer. The
// product carries one rounding error of at most half a unit in its last
// place; unless it lies that close to a half-way point its rounding is the
// rounding of the exact decimal value, which is what std::to_chars (and so
// RealToStr) gives. Near half-way points, and for large values, the caller
// falls back to RealToStr.
char* FormatReal(char* p, int width, int decimals, double x) {
  if (decimals < 0 || decimals > kMaxFastDecimals || !std::isfinite(x)) return nullptr;
  const double a = std::fabs(x);
  const double scaled = a * kPow10[decimals];
  if (!(scaled < 4.0e15)) return nullptr;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;  // exact below 2^52
  if (std::fabs(fraction - 0.5) <= scaled * 4.5e-16) return nullptr;
  const auto r = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  char* q = p;
  if (x < 0 && r != 0) *q++ = '-';
  const std::uint64_t unit = kIntPow10[decimals];
  q = std::to_chars(q, q + 20, r / unit).ptr;
  if (decimals > 0) {
    *q++ = '.';
    std::uint64_t f = r % unit;
    for (int k = decimals - 1; k >= 0; --k) {
      q[k] = static_cast<char>('0' + f % 10);
      f /= 10;
    }
    q += decimals;
  }
  return Align(p, q, width);
}

OutputBuffer::OutputBuffer(TextWriter& out, std::size_t capacity)
    : out_(&out), data_(new char[capacity < 256 ? 256 : capacity]) {
  pos_ = data_.get();
  end_ = pos_ + (capacity < 256 ? 256 : capacity);
}

OutputBuffer::OutputBuffer(std::string& text, std::size_t capacity)
    : text_(&text), data_(new char[capacity < 256 ? 256 : capacity]) {
  pos_ = data_.get();
  end_ = pos_ + (capacity < 256 ? 256 : capacity);
}

OutputBuffer::~OutputBuffer() {
  const StopShield shield;  // a destructor must not throw
  Flush();
}

void OutputBuffer::Pass(std::string_view s) {
  if (out_ != nullptr) out_->WriteOutputText(s);
  else text_->append(s);
}

void OutputBuffer::Flush() {
  if (pos_ != data_.get()) {
    Pass(std::string_view(data_.get(), static_cast<std::size_t>(pos_ - data_.get())));
    pos_ = data_.get();
  }
}

void OutputBuffer::Text(std::string_view s) {
  if (s.size() > static_cast<std::size_t>(end_ - pos_)) {
    Flush();
    if (s.size() > static_cast<std::size_t>(end_ - pos_)) {
      Pass(s);
      return;
    }
  }
  std::memcpy(pos_, s.data(), s.size());
  pos_ += s.size();
}

void OutputBuffer::Blanks(int n) {
  if (n <= 0) return;
  const auto count = static_cast<std::size_t>(n);
  if (count > static_cast<std::size_t>(end_ - data_.get())) {
    Text(std::string(count, ' '));
    return;
  }
  Reserve(count);
  std::memset(pos_, ' ', count);
  pos_ += count;
}

void OutputBuffer::Int(std::int64_t x, int width) {
  const std::size_t need = static_cast<std::size_t>(width > 24 ? width : 24);
  if (need > static_cast<std::size_t>(end_ - data_.get())) {
    Text(IntToStrWidth(x, width));
    return;
  }
  Reserve(need);
  pos_ = FormatInt(pos_, x, width);
}

void OutputBuffer::Real(int width, int decimals, double x) {
  const std::size_t need = static_cast<std::size_t>(width > kMaxFastText ? width : kMaxFastText);
  if (need <= static_cast<std::size_t>(end_ - data_.get())) {
    Reserve(need);
    if (char* q = FormatReal(pos_, width, decimals, x)) {
      pos_ = q;
      return;
    }
  }
  Text(RealToStr(width, decimals, x));
}

void OutputBuffer::RealField(int width, int decimals, double x) {
  char buf[64];
  char* end = FormatReal(buf, width, decimals, x);
  if (end == nullptr) {
    const std::string text = RealToStr(width, decimals, x);
    if (text.empty() || text[0] != ' ') Char(' ');
    Text(text);
    return;
  }
  if (end == buf || buf[0] != ' ') Char(' ');
  Text(std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

void OutputBuffer::IntField(std::int64_t x, int width) {
  char buf[64];
  char* end = FormatInt(buf, x, width > 40 ? 40 : width);
  if (end == buf || buf[0] != ' ') Char(' ');
  Text(std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

}  // namespace vexal
