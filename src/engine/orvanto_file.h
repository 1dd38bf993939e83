#pragma once
// Positioning and exact reads on one read-only file handle, with a small read-ahead buffer.
// Failures raise EOrvanto_IO_Error: 122 for positioning (detail = target), 123 for a read that
// delivers fewer bytes than requested (detail = requested count).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vl {

// A read-only view of part of a file, unmapped when destroyed; empty when mapping failed.
class OrvantoFileView {
 public:
  OrvantoFileView() = default;
  ~OrvantoFileView();
  OrvantoFileView(OrvantoFileView &&other) noexcept;
  OrvantoFileView &operator=(OrvantoFileView &&other) noexcept;
  OrvantoFileView(const OrvantoFileView &) = delete;
  OrvantoFileView &operator=(const OrvantoFileView &) = delete;

  bool empty() const { return bytes_ == nullptr; }
  std::uint64_t offset() const { return offset_; }
  std::uint64_t length() const { return length_; }
  // The bytes at file offset `at`, which lies in [offset, offset + length].
  const std::uint8_t *at(std::uint64_t at) const { return bytes_ + (at - offset_); }

 private:
  friend class OrvantoFile;
  void release();
  const std::uint8_t *bytes_ = nullptr;
  void *mapping_ = nullptr;
  std::size_t mappedLength_ = 0;
  std::uint64_t offset_ = 0, length_ = 0;
};

class OrvantoFile {
public:
  OrvantoFile() = default;
  ~OrvantoFile();
  OrvantoFile(const OrvantoFile &) = delete;
  OrvantoFile &operator=(const OrvantoFile &) = delete;
  OrvantoFile(OrvantoFile &&other) noexcept;
  OrvantoFile &operator=(OrvantoFile &&other) noexcept;

  // Opens an existing regular file for reading (others may read it too), hinting random access.
  // Returns 0, or the platform error; a handle already held is closed first.
  std::uint32_t open(const std::string &path);
  void close();
  bool isOpen() const { return fd_ >= 0; }

  // Size taken when the file was opened.
  std::uint64_t size() const { return size_; }
  std::uint64_t position() const { return position_; }

  void seek(std::uint64_t offset);
  void seekRelative(std::int64_t delta);

  // Reads exactly `count` bytes at the current position and advances; 0 bytes does nothing.
  void read(void *buffer, std::size_t count);
  void readAt(std::uint64_t offset, void *buffer, std::size_t count) {
    seek(offset);
    read(buffer, count);
  }
  std::vector<std::uint8_t> readBytes(std::size_t count);
  std::uint8_t readByte();
  std::uint16_t readWord();
  std::uint32_t readDword();

  // Maps [offset, offset + length) for reading, when the file (as it is now) holds those bytes;
  // an empty view otherwise. For long sequential passes that need no copy of the bytes.
  OrvantoFileView view(std::uint64_t offset, std::uint64_t length) const;

private:
  bool fill(std::uint64_t offset);

  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
  std::vector<std::uint8_t> buffer_;  // bytes of the file from bufferStart_
  std::uint64_t bufferStart_ = 0;
};

}  // namespace vl
