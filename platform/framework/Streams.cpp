/*
 * Implements byte streams over file descriptors, heap memory and byte vectors, all resting on
 * three primitives: read, write and seek. The base class builds its all-or-error transfers, its
 * default size query and chunked copying from those primitives. Memory streams share a block
 * pointer, a size and a position, and a change of capacity goes through a virtual reallocation
 * hook. That hook lets the vector-backed streams keep their bytes in a vector while reusing the
 * same growth logic. Loading from or saving to a file passes through a temporary file stream.
 */
#include "platform/framework/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/framework/Consts.h"
#include "platform/rtl/Rtl.h"

namespace {

// Makes the name absolute for error messages; folding ".." is purely textual, so the file need not
// exist. If the absolute path can't be formed, the name comes back as given.
String expand_file_name(const String& AFileName) {
  std::error_code error;
  auto path = std::filesystem::absolute(std::filesystem::path(StringToUTF8(AFileName)), error);
  return error ? AFileName : UTF8ToString(path.lexically_normal().string());
}

} // namespace

// --- TStream --------------------------------------------------------------------------------

KX_CLASS_INFO(TStream) {}

void TStream::ReadBuffer(void* ABuffer, std::int64_t ACount) {
  if (ACount < 0 || (ACount != 0 && Read(ABuffer, ACount) != ACount)) throw EReadError(Consts::SReadError);
}

void TStream::WriteBuffer(const void* ABuffer, std::int64_t ACount) {
  if (ACount < 0 || (ACount != 0 && Write(ABuffer, ACount) != ACount)) throw EWriteError(Consts::SWriteError);
}

// Measures by seeking to the end and then back, so the caller's position survives. CopyFrom and
// LoadFromStream rely on that when they rewind before asking for the size.
std::int64_t TStream::GetSize() {
  std::int64_t position = Seek(0, soCurrent);
  std::int64_t size = Seek(0, soEnd);
  Seek(position, soBeginning);
  return size;
}

void TStream::SetSize(std::int64_t) {}

// Any count of zero or less means the whole source. The bytes move in chunks of at most 64 KiB:
// 150000 bytes go as 65536, 65536 and 18928. A short read or write raises partway, leaving the
// chunks already written in place.
std::int64_t TStream::CopyFrom(TStream* ASource, std::int64_t ACount) {
  if (ACount <= 0) {
    ASource->SetPosition(0);
    ACount = ASource->GetSize();
  }
  constexpr std::int64_t kChunk = 64 * 1024;
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min(ACount, kChunk)));
  std::int64_t left = ACount;
  while (left > 0) {
    std::int64_t n = std::min(left, kChunk);
    ASource->ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= n;
  }
  return ACount;
}

// --- THandleStream, TFileStream ---------------------------------------------------------------

KX_CLASS_INFO(THandleStream) {}

// Keeps reading until the count is met, since one read on a pipe or terminal may return less. End
// of file or an error ends the loop with the partial count, which ReadBuffer turns into an
// exception.
std::int64_t THandleStream::Read(void* ABuffer, std::int64_t ACount) {
  std::int64_t done = 0;
  auto* out = static_cast<char*>(ABuffer);
  while (done < ACount) {
    ssize_t n = ::read(FHandle, out + done, static_cast<std::size_t>(ACount - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t THandleStream::Write(const void* ABuffer, std::int64_t ACount) {
  std::int64_t done = 0;
  const auto* in = static_cast<const char*>(ABuffer);
  while (done < ACount) {
    ssize_t n = ::write(FHandle, in + done, static_cast<std::size_t>(ACount - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t THandleStream::Seek(std::int64_t AOffset, TSeekOrigin AOrigin) {
  int whence = AOrigin == soBeginning ? SEEK_SET : AOrigin == soCurrent ? SEEK_CUR : SEEK_END;
  off_t result = ::lseek(FHandle, static_cast<off_t>(AOffset), whence);
  return result < 0 ? -1 : static_cast<std::int64_t>(result);
}

void THandleStream::SetSize(std::int64_t ANewSize) {
  if (::ftruncate(FHandle, static_cast<off_t>(ANewSize)) != 0) throw EStreamError(SysErrorMessage(errno));
  // ftruncate leaves the file offset alone, so after shrinking it is pulled back to the new end;
  // otherwise the next write would leave a gap of zeros.
  if (GetPosition() > ANewSize) Seek(ANewSize, soBeginning);
}

KX_CLASS_INFO(TFileStream) {}

TFileStream::TFileStream(const String& AFileName, std::uint16_t AMode)
    : THandleStream(-1), FFileName(AFileName) {
  std::string path = StringToUTF8(AFileName);
  // All the bits of fmCreate must be set. Otherwise the low two bits choose the access, and share
  // flags, which start at 0x10, are masked out of that choice.
  bool create = (AMode & fmCreate) == fmCreate;
  int flags = O_CLOEXEC;
  if (create)
    flags |= O_RDWR | O_CREAT | O_TRUNC;
  else if ((AMode & 3) == fmOpenWrite)
    flags |= O_WRONLY;
  else if ((AMode & 3) == fmOpenReadWrite)
    flags |= O_RDWR;
  else
    flags |= O_RDONLY;
  FHandle = path.empty() ? -1 : ::open(path.c_str(), flags, 0666);
  // errno is saved at once because the calls that follow, including those that build the message,
  // may overwrite it.
  int error = path.empty() ? ENOENT : errno;
  if (FHandle >= 0) {
    struct stat info {};
    // Opening a directory read-only succeeds on POSIX, so it is turned into an error here. The
    // descriptor must be closed by hand: the destructor does not run when the constructor throws.
    if (::fstat(FHandle, &info) == 0 && S_ISDIR(info.st_mode)) {
      ::close(FHandle);
      FHandle = -1;
      error = EISDIR;
    }
  }
  if (FHandle < 0) {
    if (create)
      throw EFCreateError(Consts::SFCreateErrorEx, {expand_file_name(AFileName), SysErrorMessage(error)});
    throw EFOpenError(Consts::SFOpenErrorEx, {expand_file_name(AFileName), SysErrorMessage(error)});
  }
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

// --- memory streams -------------------------------------------------------------------------

KX_CLASS_INFO(TCustomMemoryStream) {}

std::int64_t TCustomMemoryStream::Read(void* ABuffer, std::int64_t ACount) {
  if (FPosition < 0 || ACount <= 0) return 0;
  std::int64_t n = std::min(ACount, FSize - FPosition);
  if (n <= 0) return 0;
  std::memcpy(ABuffer, static_cast<const char*>(FMemory) + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

// The position is not clamped: with size 10, soEnd and -4 give 6, but negative or past-the-end
// positions are also kept. Read returns 0 for both; Write refuses a negative position and fills
// the gap for one past the end.
std::int64_t TCustomMemoryStream::Seek(std::int64_t AOffset, TSeekOrigin AOrigin) {
  switch (AOrigin) {
  case soBeginning:
    FPosition = AOffset;
    break;
  case soCurrent:
    FPosition += AOffset;
    break;
  case soEnd:
    FPosition = FSize + AOffset;
    break;
  }
  return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* AStream) {
  if (FSize) AStream->WriteBuffer(FMemory, FSize);
}

void TCustomMemoryStream::SaveToFile(const String& AFileName) {
  TFileStream stream(AFileName, fmCreate);
  SaveToStream(&stream);
}

KX_CLASS_INFO(TMemoryStream) {}

TMemoryStream::~TMemoryStream() { Clear(); }

void TMemoryStream::Clear() {
  SetCapacity(0);
  FSize = 0;
  FPosition = 0;
}

// Takes the whole source from its start, whatever its position. This stream's own position stays
// put unless it lies beyond the new size.
void TMemoryStream::LoadFromStream(TStream* AStream) {
  AStream->SetPosition(0);
  std::int64_t count = AStream->GetSize();
  SetSize(count);
  if (count) AStream->ReadBuffer(FMemory, count);
}

void TMemoryStream::LoadFromFile(const String& AFileName) {
  TFileStream stream(AFileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TMemoryStream::SetCapacity(std::int64_t ANewCapacity) {
  // Realloc compares against the old FSize and FCapacity and may round its argument up, so the
  // fields are updated only afterwards. If it throws, they stay as they were.
  void* memory = Realloc(ANewCapacity);
  SetPointer(memory, FSize);
  FCapacity = ANewCapacity;
}

void* TMemoryStream::Realloc(std::int64_t& ANewCapacity) {
  constexpr std::int64_t kMemoryDelta = 0x2000;
  // Rounds up to a multiple of 8192, so 10000 becomes 16384. A request equal to the current size
  // is left exact, which allows the block to be trimmed to its contents.
  if (ANewCapacity > 0 && ANewCapacity != FSize)
    ANewCapacity = (ANewCapacity + (kMemoryDelta - 1)) & ~(kMemoryDelta - 1);
  void* result = FMemory;
  if (ANewCapacity != FCapacity) {
    if (ANewCapacity <= 0) {
      std::free(FMemory);
      result = nullptr;
      ANewCapacity = 0;
    } else {
      // A failed realloc leaves the old block valid, and the throw comes before FMemory is
      // replaced.
      result = std::realloc(FMemory, static_cast<std::size_t>(ANewCapacity));
      if (!result) throw EStreamError(Consts::SMemoryStreamError);
    }
  }
  return result;
}

void TMemoryStream::SetSize(std::int64_t ANewSize) {
  if (ANewSize < 0) throw EStreamError(Consts::SMemoryStreamError);
  std::int64_t old_size = FSize;
  std::int64_t old_position = FPosition;
  SetCapacity(ANewSize);
  FSize = ANewSize;
  // realloc does not clear added memory, and spare capacity may hold old bytes, so the extension
  // is zeroed.
  if (ANewSize > old_size)
    std::memset(static_cast<char*>(FMemory) + old_size, 0, static_cast<std::size_t>(ANewSize - old_size));
  if (old_position > ANewSize) Seek(0, soEnd);
}

std::int64_t TMemoryStream::Write(const void* ABuffer, std::int64_t ACount) {
  if (FPosition < 0 || ACount <= 0) return 0;
  std::int64_t end = FPosition + ACount;
  if (end > FSize) {
    // Grown by a quarter at least, so that writing a stream piece by piece stays linear.
    if (end > FCapacity) SetCapacity(std::max(end, FCapacity + FCapacity / 4));
    // Writing past the end zeroes the gap first: with size 10 and position 15, a 5-byte write
    // clears bytes 10 to 14 and makes the size 20.
    if (FPosition > FSize)
      std::memset(static_cast<char*>(FMemory) + FSize, 0, static_cast<std::size_t>(FPosition - FSize));
    FSize = end;
  }
  std::memcpy(static_cast<char*>(FMemory) + FPosition, ABuffer, static_cast<std::size_t>(ACount));
  FPosition = end;
  return ACount;
}

KX_CLASS_INFO(TBytesStream) {}

TBytesStream::TBytesStream(const TBytes& ABytes) : FBytes(ABytes) {
  std::int64_t size = static_cast<std::int64_t>(FBytes.size());
  // FBytes is the stream's own copy of the argument. The pointer and size are set first, so the
  // capacity call finds a matching vector size and just records it.
  SetPointer(FBytes.data(), size);
  std::int64_t capacity = size;
  // The block is the vector's; adopt it without copying.
  TMemoryStream::SetCapacity(capacity);
}

// The base destructor calls Clear, by then using the base Realloc, which would free the block.
// Dropping the pointer and capacity first leaves the vector as the only owner.
TBytesStream::~TBytesStream() { ForgetMemory(); }

// Keeps the vector's length equal to the capacity, without rounding. Resizing may move the data,
// so pointers from GetMemory don't outlast a capacity change.
void* TBytesStream::Realloc(std::int64_t& ANewCapacity) {
  if (ANewCapacity == static_cast<std::int64_t>(FBytes.size())) return FBytes.data();
  try {
    FBytes.resize(static_cast<std::size_t>(std::max<std::int64_t>(ANewCapacity, 0)));
  } catch (const std::bad_alloc&) {
    throw EStreamError(Consts::SMemoryStreamError);
  } catch (const std::length_error&) {
    throw EStreamError(Consts::SMemoryStreamError);
  }
  return FBytes.data();
}

KX_CLASS_INFO(TStringStream) {}

// The base is built before FEncoding, so the text is encoded through the parameter. A null
// encoding means UTF-8. The destructors here don't delete the encoding, so it must outlive the
// stream.
TStringStream::TStringStream(const String& AString, TEncoding* AEncoding)
    : TBytesStream((AEncoding ? AEncoding : TEncoding::UTF8())->GetBytes(AString)),
      FEncoding(AEncoding ? AEncoding : TEncoding::UTF8()) {}

TStringStream::TStringStream(const TBytes& ABytes, TEncoding* AEncoding)
    : TBytesStream(ABytes), FEncoding(AEncoding ? AEncoding : TEncoding::UTF8()) {}

// Decodes FSize bytes from the start, ignoring the position and any spare capacity.
String TStringStream::GetDataString() const {
  return FEncoding->GetString(static_cast<const std::uint8_t*>(FMemory), static_cast<std::size_t>(FSize));
}

// ACount is in bytes, not characters, and is cut to what remains, so a count ending inside a
// multibyte character splits it.
String TStringStream::ReadString(std::int64_t ACount) {
  std::int64_t n = std::max<std::int64_t>(0, std::min(ACount, FSize - FPosition));
  TBytes bytes(static_cast<std::size_t>(n));
  if (n) Read(bytes.data(), n);
  return FEncoding->GetString(bytes);
}

// Writes the encoded bytes at the current position, overwriting what is there, with no length
// prefix or terminator.
void TStringStream::WriteString(const String& AString) {
  TBytes bytes = FEncoding->GetBytes(AString);
  WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}
