// Windows bitmap files: the header checks that decide whether a picture can be decoded
// honestly, decoding from memory, and reading a picture file that may be anything at all.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/graphics.h"
#include "platform/graphics_qt.h"

namespace kelto {
namespace {

constexpr std::size_t FileHeaderSize = 14;
// The header fields read below all lie in the first 38 bytes.
constexpr std::size_t FieldsEnd = FileHeaderSize + 24;
// Rows and columns are 16-bit quantities everywhere a picture goes.
constexpr std::int64_t MaxSide = 32767;
// A picture is held as 32-bit pixels: 128 MiB is the most we hold for one (8192 x 4096).
constexpr std::int64_t MaxPixels = 32LL * 1024 * 1024;
// Larger than any complete picture within MaxPixels.
constexpr std::int64_t MaxFileSize = 512LL * 1024 * 1024;
// What a decoder may read before the pixels: the headers (124 bytes at most), the bit
// masks and a table of up to 256 colours (1 KiB), with room to spare. A file whose pixels
// start further on is read without the gap.
constexpr std::uint64_t HeadRoom = 4096;

std::uint32_t ReadU16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}
std::uint32_t ReadU32(std::span<const std::uint8_t> b, std::size_t at) {
  return ReadU16(b, at) | ReadU16(b, at + 2) << 16;
}

// The facts of a BMP header that the decoded picture must agree with.
struct BmpHeader {
  std::int64_t width = 0;
  std::int64_t height = 0;  // absolute: top-down files give a negative height
  bool topDown = false;
  std::uint32_t infoSize = 0;
  std::uint32_t planes = 0;
  std::uint32_t bitCount = 0;
  std::uint32_t compression = 0;
  std::uint64_t offBits = 0;
  // The bytes of pixel data from offBits on that decoding reads.
  std::uint64_t dataSize = 0;
};

// Checks the header at the start of a file of fileSize bytes (head may hold only the
// start of it): a file cut short would otherwise decode with whatever follows in memory
// as its pixels, and a picture too large to hold is refused before anything is read.
bool ReadBmpHeader(std::span<const std::uint8_t> head, std::uint64_t fileSize, BmpHeader& header) {
  if (head.size() < FileHeaderSize + 12 || head[0] != 'B' || head[1] != 'M') return false;
  // A file shorter than its header says it is was cut off on the way.
  const std::uint64_t declaredSize = ReadU32(head, 2);
  if (declaredSize != 0 && declaredSize > fileSize) return false;
  const std::uint64_t offBits = ReadU32(head, 10);
  const std::uint64_t infoSize = ReadU32(head, 14);
  if (infoSize < 12 || fileSize < FileHeaderSize + infoSize) return false;
  if (head.size() < std::min<std::uint64_t>(FieldsEnd, FileHeaderSize + infoSize)) return false;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint32_t planes = 0;
  std::uint32_t bitCount = 0;
  std::uint32_t compression = 0;
  std::uint64_t sizeImage = 0;
  const bool os2 = infoSize < 40 || infoSize == 64;
  if (infoSize == 12) {
    width = ReadU16(head, 18);
    height = ReadU16(head, 20);
    planes = ReadU16(head, 22);
    bitCount = ReadU16(head, 24);
  } else {
    if (infoSize < 16) return false;
    width = static_cast<std::int32_t>(ReadU32(head, 18));
    height = static_cast<std::int32_t>(ReadU32(head, 22));
    planes = ReadU16(head, 26);
    bitCount = ReadU16(head, 28);
    if (infoSize >= 20) compression = ReadU32(head, 30);
    if (infoSize >= 24) sizeImage = ReadU32(head, 34);
  }
  const bool topDown = height < 0;
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide) return false;
  if (width * height > MaxPixels) return false;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
      bitCount != 32) {
    return false;
  }
  if (offBits < FileHeaderSize + infoSize || offBits > fileSize) return false;
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
  std::uint64_t dataSize = stride * static_cast<std::uint64_t>(height);
  switch (compression) {
    case 0:  // plain rows
      break;
    case 1:  // run-length encoded, 8 bits
    case 2:  // run-length encoded, 4 bits
      if (bitCount != (compression == 1 ? 8u : 4u) || sizeImage == 0) return false;
      if (offBits + sizeImage > fileSize) return false;
      // No coding of a picture this size needs more than two bytes a pixel (runs of one)
      // and a line end a row: whatever a header declares beyond that is never decoded.
      dataSize = std::min<std::uint64_t>(
          sizeImage, 2 * static_cast<std::uint64_t>(width * height) + 2 * height + 2);
      break;
    case 3:  // bit fields
    case 6:
      if (os2 || (bitCount != 16 && bitCount != 32)) return false;
      break;
    default:  // embedded JPEG or PNG, or an OS/2 coding: not bitmaps we decode
      return false;
  }
  if (offBits + dataSize > fileSize) return false;
  header = BmpHeader{width,   height,   topDown,     static_cast<std::uint32_t>(infoSize),
                     planes,  bitCount, compression, offBits,
                     dataSize};
  return true;
}

// Closes a file descriptor when it goes out of scope.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  int Descriptor() const { return fd_; }

 private:
  int fd_;
};

// Fills bytes from the file at offset; false when the file ends first.
bool ReadFully(int fd, std::uint64_t offset, std::span<std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got =
        ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

// Whether the file holds plain 24-bit rows under one of the usual headers (Windows 3, 4
// and 5, OS/2 1): every other file is left to Qt's decoder, which also refuses some of
// them (a plane count other than one, a header size it does not know).
bool IsPlain24(const BmpHeader& header) {
  const std::uint32_t size = header.infoSize;
  return header.bitCount == 24 && header.compression == 0 && header.planes == 1 &&
         (size == 12 || size == 40 || size == 108 || size == 124);
}

// Plain 24-bit rows (blue, green, red, each row padded to four bytes), bottom-up or
// top-down, taken as they are: a picture that keeps the file's order of channels, without
// the 32-bit picture decoding through Qt would make on the way. The header has been
// checked to fit the bytes.
std::unique_ptr<Bitmap> LoadPlain24(std::span<const std::uint8_t> bytes, const BmpHeader& header) {
  const auto width = static_cast<int>(header.width);
  const auto height = static_cast<int>(header.height);
  QImage image(width, height, QImage::Format_BGR888);
  if (image.isNull()) return nullptr;
  const std::size_t stride = (static_cast<std::size_t>(width) * 24 + 31) / 32 * 4;
  for (int y = 0; y < height; ++y) {
    const std::size_t row =
        header.topDown ? static_cast<std::size_t>(y) : static_cast<std::size_t>(height - 1 - y);
    std::memcpy(image.scanLine(y), bytes.data() + header.offBits + row * stride,
                static_cast<std::size_t>(width) * 3);
  }
  return BitmapFromImage(std::move(image));
}

// Decodes bytes that hold a file's headers and its pixels at header.offBits, the header
// having been checked to fit them.
std::unique_ptr<Bitmap> Decode(std::span<const std::uint8_t> bytes, const BmpHeader& header) {
  if (IsPlain24(header)) return LoadPlain24(bytes, header);
  QImage image;
  if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "BMP")) return nullptr;
  if (image.width() != header.width || image.height() != header.height) return nullptr;
  if (header.bitCount == 1) {
    if (image.format() != QImage::Format_Mono && image.format() != QImage::Format_MonoLSB) {
      image = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    }
  } else if (header.bitCount == 24) {
    image = image.convertToFormat(QImage::Format_RGB888);
  } else {
    image = image.convertToFormat(QImage::Format_RGB32);
  }
  return BitmapFromImage(std::move(image));
}

// A picture from the bytes a checked header declares: everything before the pixels (or
// its first HeadRoom bytes) followed by the pixel data, taken from the file by readAt
// (offset, bytes), which fails when the file ends first. Nothing beyond is read, so the
// cost of a file is bounded by the picture it declares, however large the file is.
template <typename ReadAt>
std::unique_ptr<Bitmap> LoadDeclared(BmpHeader header, const ReadAt& readAt) {
  const std::uint64_t headSize = std::min(header.offBits, HeadRoom);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(headSize + header.dataSize));
  if (!readAt(0, std::span(bytes).first(static_cast<std::size_t>(headSize))) ||
      !readAt(header.offBits, std::span(bytes).subspan(static_cast<std::size_t>(headSize)))) {
    return nullptr;
  }
  if (headSize < header.offBits) {
    // The pixels now follow the head at once.
    for (int i = 0; i < 4; ++i) bytes[10 + i] = static_cast<std::uint8_t>(headSize >> (8 * i));
    header.offBits = headSize;
  }
  return Decode(bytes, header);
}

}  // namespace

std::unique_ptr<Bitmap> LoadBmp(std::span<const std::uint8_t> bytes) {
  BmpHeader header;
  if (!ReadBmpHeader(bytes, bytes.size(), header)) return nullptr;
  // Decoded from memory as a file would be: only what the header declares.
  if (header.offBits <= HeadRoom) {
    return Decode(bytes.first(static_cast<std::size_t>(header.offBits + header.dataSize)), header);
  }
  return LoadDeclared(header, [bytes](std::uint64_t offset, std::span<std::uint8_t> out) {
    std::memcpy(out.data(), bytes.data() + offset, out.size());
    return true;
  });
}

std::unique_ptr<Bitmap> LoadBmpFile(const std::string& path) {
  if (path.empty()) return nullptr;
  // Opened without blocking, and looked at only once it is open: a FIFO would otherwise
  // wait for a writer, and a path checked before opening can be swapped for one.
  const OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Descriptor() < 0) return nullptr;
  struct stat info {};
  if (::fstat(file.Descriptor(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  const std::int64_t size = info.st_size;
  if (size <= 0 || size > MaxFileSize) return nullptr;

  // The header first: what it describes must fit the file and be small enough to hold.
  std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::int64_t>(size, 64)));
  BmpHeader header;
  if (!ReadFully(file.Descriptor(), 0, head) ||
      !ReadBmpHeader(head, static_cast<std::uint64_t>(size), header)) {
    return nullptr;
  }
  return LoadDeclared(header, [&file](std::uint64_t offset, std::span<std::uint8_t> out) {
    return ReadFully(file.Descriptor(), offset, out);
  });
}

}  // namespace kelto
