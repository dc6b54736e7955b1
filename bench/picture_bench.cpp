// Pictures at the program's pixel cap: the peak memory of bringing one in as
// the own formation's screenshot (from a file) and as the opponent's (from the
// clipboard), against three times the picture as Qt decodes it plus 100 MB.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QTemporaryDir>
#include <algorithm>
#include <string>

#include "BenchApplication.h"
#include "ProcessMemory.h"
#include "rtl/bitmap.h"

namespace {

using bench::ResetPeak;
using bench::StatusKb;

constexpr int kSide = 8192;  // 8192 x 8192: the cap's 64 megapixels

// A screenshot-like picture at the cap: bands of colour, as 8 or 16 bits a channel.
QByteArray CapPng(bool sixteenBits) {
  QImage picture(kSide, kSide, sixteenBits ? QImage::Format_RGBX64 : QImage::Format_RGB32);
  for (int y = 0; y < kSide; y += 512)
    for (int row = y; row < y + 512; ++row)
      std::fill_n(reinterpret_cast<quint32*>(picture.scanLine(row)), picture.bytesPerLine() / 4,
                  0xFF203040u + quint32(y / 512) * 0x0A0A0Au);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG", 100);
  return bytes;
}

// What Qt's decoding of the file makes, in bytes, told by its header.
double DecodedBytes(const QByteArray& png) {
  QBuffer buffer;
  buffer.setData(png);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "PNG");
  const QSize size = reader.size();
  const int bits = QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
  return double(size.width()) * size.height() * bits / 8;
}

enum class Intake { MikataFile, TekiClipboard };

void Report(benchmark::State& state, double peakBytes, double decodedBytes) {
  constexpr double MB = 1 << 20;
  state.counters["peak_MB"] = peakBytes / MB;
  state.counters["decoded_MB"] = decodedBytes / MB;
  state.counters["bound_MB"] = (3 * decodedBytes + 100 * MB) / MB;
  state.counters["within"] = peakBytes < 3 * decodedBytes + 100 * MB ? 1 : 0;
}

// Arguments: 16 bits a channel (1) or 8 (0); the file as the own formation's
// screenshot (0) or the clipboard's picture as the opponent's (1).
void BM_PictureAtTheCapPeak(benchmark::State& state) {
  const bool sixteen = state.range(0) != 0;
  const Intake intake = state.range(1) ? Intake::TekiClipboard : Intake::MikataFile;
  QTemporaryDir folder;
  auto dialogs = std::make_shared<bench::TSilentDialogs>();
  std::unique_ptr<app::TForm1> form = bench::NewWindow(folder.path(), dialogs);
  const QByteArray png = CapPng(sixteen);
  const double decoded = DecodedBytes(png);
  const QString file = folder.filePath(QStringLiteral("shot.png"));
  {
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(png);
  }
  double peak = 0;
  for (auto _ : state) {
    form->PasteMikataImage(QImage());
    form->PasteTekiImage(QImage());
    QGuiApplication::clipboard()->clear();
    auto* data = new QMimeData;  // the clipboard's, as another program's copy
    if (intake == Intake::TekiClipboard) data->setData(QStringLiteral("image/png"), png);
    const qint64 before = StatusKb("VmRSS:");
    ResetPeak();
    if (intake == Intake::TekiClipboard) {
      QGuiApplication::clipboard()->setMimeData(data);
      form->Button25Click(nullptr);
    } else {
      delete data;
      form->LoadMikataImageFile(file);
    }
    peak = double(StatusKb("VmHWM:") - before) * 1024;
  }
  if (!dialogs->Errors.isEmpty())
    state.SkipWithError(dialogs->Errors.front().toStdString().c_str());
  Report(state, peak, decoded);
}
BENCHMARK(BM_PictureAtTheCapPeak)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"sixteen_bits", "clipboard"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
