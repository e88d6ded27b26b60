#include "files/read_ahead.h"

namespace files {

std::unique_ptr<ReadAhead> ReadAhead::start(console::ByteSource& source, char* buffer,
                                            std::size_t size) {
  std::unique_ptr<ReadAhead> ahead(new ReadAhead(source, buffer, size));
  ahead->thread_ = WorkerThread::start([reader = ahead.get()] { reader->read_pieces(); });
  if (ahead->thread_ == nullptr) return nullptr;
  return ahead;
}

ReadAhead::ReadAhead(console::ByteSource& source, char* buffer, std::size_t size)
    : source_(source), buffer_(buffer), half_size_(size / 2) {}

ReadAhead::~ReadAhead() {
  if (thread_ == nullptr) return;  // never started
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.reset();  // waits for the thread to end
}

std::string_view ReadAhead::next() {
  if (ended_) return {};
  std::unique_lock<std::mutex> lock(mutex_);
  if (given_ >= 0) {
    // The caller is done with the piece handed out last: its half may be
    // read into again.
    full_[given_] = false;
    changed_.notify_all();
  }
  const int half = next_half_;
  changed_.wait(lock, [this, half] { return full_[half]; });
  given_ = half;
  next_half_ = 1 - half;
  ended_ = sizes_[half] == 0;
  return {buffer_ + static_cast<std::size_t>(half) * half_size_, sizes_[half]};
}

// The thread: reads a piece into each half in turn, once the caller is done
// with the piece that half held, until a read returns 0 or the ReadAhead
// is going.
void ReadAhead::read_pieces() {
  for (int half = 0;; half = 1 - half) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this, half] { return stopping_ || !full_[half]; });
      if (stopping_) return;
    }
    // Outside the lock: the caller works on the other half meanwhile.
    const std::size_t read =
        source_.read(buffer_ + static_cast<std::size_t>(half) * half_size_, half_size_);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      sizes_[half] = read;
      full_[half] = true;
    }
    changed_.notify_all();
    if (read == 0) return;
  }
}

}  // namespace files
