#include "files/read_ahead.h"

#include <pthread.h>

namespace files {

// The thread is started with the platform's C interface, which reports a
// failure as a value: std::thread would throw, and this code has no
// exceptions.
struct ReadAhead::Thread {
  pthread_t id;
};

std::unique_ptr<ReadAhead> ReadAhead::start(console::ByteSource& source, char* buffer,
                                            std::size_t size) {
  std::unique_ptr<ReadAhead> ahead(new ReadAhead(source, buffer, size));
  auto thread = std::make_unique<Thread>();
  if (pthread_create(&thread->id, nullptr, &ReadAhead::run, ahead.get()) != 0) return nullptr;
  ahead->thread_ = std::move(thread);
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
  pthread_join(thread_->id, nullptr);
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

void* ReadAhead::run(void* self) {
  static_cast<ReadAhead*>(self)->read_pieces();
  return nullptr;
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
