#pragma once
// Streams: the abstract TStream, file-descriptor and file streams, memory streams (with an
// overridable Realloc), byte and string streams. Short reads and writes through ReadBuffer and
// WriteBuffer raise the platform's stream errors.

#include <cstdint>

#include "platform/framework/Encoding.h"
#include "platform/framework/TypInfo.h"

class TComponent;

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

constexpr std::uint16_t fmCreate = 0xFF00;
constexpr std::uint16_t fmOpenRead = 0x0000;
constexpr std::uint16_t fmOpenWrite = 0x0001;
constexpr std::uint16_t fmOpenReadWrite = 0x0002;
constexpr std::uint16_t fmShareCompat = 0x0000;
constexpr std::uint16_t fmShareExclusive = 0x0010;
constexpr std::uint16_t fmShareDenyWrite = 0x0020;
constexpr std::uint16_t fmShareDenyRead = 0x0030;
constexpr std::uint16_t fmShareDenyNone = 0x0040;

class TStream : public TObject {
  KX_CLASS(TStream, TObject)
  // Read and Write answer the number of bytes moved, which may be short.
  virtual std::int64_t Read(void* ABuffer, std::int64_t ACount) = 0;
  virtual std::int64_t Write(const void* ABuffer, std::int64_t ACount) = 0;
  virtual std::int64_t Seek(std::int64_t AOffset, TSeekOrigin AOrigin) = 0;
  // All or the error: "Stream read error" / "Stream write error".
  void ReadBuffer(void* ABuffer, std::int64_t ACount);
  void WriteBuffer(const void* ABuffer, std::int64_t ACount);

  std::int64_t GetPosition() { return Seek(0, soCurrent); }
  void SetPosition(std::int64_t AValue) { Seek(AValue, soBeginning); }
  virtual std::int64_t GetSize();
  virtual void SetSize(std::int64_t ANewSize);
  // Copies ACount bytes from ASource's position; 0 copies the whole of ASource from its start.
  std::int64_t CopyFrom(TStream* ASource, std::int64_t ACount);

  // The component stream (TWriter/TReader) of a component and its children.
  void WriteComponent(TComponent* AInstance);
  TComponent* ReadComponent(TComponent* AInstance);
};

// A stream over an open file descriptor, which it does not close.
class THandleStream : public TStream {
  KX_CLASS(THandleStream, TStream)
  using TCreateArgs = std::tuple<int>;
  explicit THandleStream(int AHandle) : FHandle(AHandle) {}
  int GetHandle() const { return FHandle; }
  std::int64_t Read(void* ABuffer, std::int64_t ACount) override;
  std::int64_t Write(const void* ABuffer, std::int64_t ACount) override;
  std::int64_t Seek(std::int64_t AOffset, TSeekOrigin AOrigin) override;
  void SetSize(std::int64_t ANewSize) override;

protected:
  int FHandle;
};

class TFileStream : public THandleStream {
  KX_CLASS(TFileStream, THandleStream)
  using TCreateArgs = std::tuple<String, std::uint16_t>;
  // fmCreate creates (or empties) the file; otherwise fmOpenRead, fmOpenWrite or fmOpenReadWrite.
  // Raises EFCreateError / EFOpenError ("Cannot open file "%s". %s").
  TFileStream(const String& AFileName, std::uint16_t AMode);
  ~TFileStream() override;
  const String& GetFileName() const { return FFileName; }

private:
  String FFileName;
};

class TCustomMemoryStream : public TStream {
  KX_CLASS(TCustomMemoryStream, TStream)
  std::int64_t Read(void* ABuffer, std::int64_t ACount) override;
  std::int64_t Seek(std::int64_t AOffset, TSeekOrigin AOrigin) override;
  std::int64_t GetSize() override { return FSize; }
  void SaveToStream(TStream* AStream);
  void SaveToFile(const String& AFileName);
  void* GetMemory() const { return FMemory; }

protected:
  void SetPointer(void* APtr, std::int64_t ASize) {
    FMemory = APtr;
    FSize = ASize;
  }
  void* FMemory = nullptr;
  std::int64_t FSize = 0;
  std::int64_t FPosition = 0;
};

class TMemoryStream : public TCustomMemoryStream {
  KX_CLASS(TMemoryStream, TCustomMemoryStream)
  TMemoryStream() = default;
  ~TMemoryStream() override;
  void Clear();
  void LoadFromStream(TStream* AStream);
  void LoadFromFile(const String& AFileName);
  void SetSize(std::int64_t ANewSize) override;
  std::int64_t Write(const void* ABuffer, std::int64_t ACount) override;
  std::int64_t GetCapacity() const { return FCapacity; }
  void SetCapacity(std::int64_t ANewCapacity);

protected:
  // Answers the block for the new capacity (which it may round up); raises
  // "Out of memory while expanding memory stream" when it cannot.
  virtual void* Realloc(std::int64_t& ANewCapacity);
  // For descendants that own the block themselves.
  void ForgetMemory() {
    SetPointer(nullptr, 0);
    FCapacity = 0;
  }

private:
  std::int64_t FCapacity = 0;
};

class TBytesStream : public TMemoryStream {
  KX_CLASS(TBytesStream, TMemoryStream)
  explicit TBytesStream(const TBytes& ABytes = {});
  ~TBytesStream() override;
  // The whole buffer, which may be longer than the stream's size.
  const TBytes& GetBytes() const { return FBytes; }

protected:
  void* Realloc(std::int64_t& ANewCapacity) override;

private:
  TBytes FBytes;
};

class TStringStream : public TBytesStream {
  KX_CLASS(TStringStream, TBytesStream)
  explicit TStringStream(const String& AString = {}, TEncoding* AEncoding = nullptr);
  explicit TStringStream(const TBytes& ABytes, TEncoding* AEncoding = nullptr);
  String GetDataString() const;
  String ReadString(std::int64_t ACount);
  void WriteString(const String& AString);
  TEncoding* GetEncoding() const { return FEncoding; }

private:
  TEncoding* FEncoding;
};
