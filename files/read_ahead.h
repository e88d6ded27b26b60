// Reading a large file ahead: a second thread reads the next piece of a
// byte source while the caller works through the last one, so that the
// system's copy of the bytes into memory overlaps the work on them instead
// of coming before it. mathdrill-progress's file reading starts it for a
// file once a read has filled its largest piece, so that small files, the
// most common, start no thread.
//
// The pieces go into the two halves of a buffer that the caller lends, in
// turn: no more memory is taken than the caller's buffer.
#ifndef FILES_READ_AHEAD_H_
#define FILES_READ_AHEAD_H_

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>

#include "console/byte_stream.h"
#include "files/worker_thread.h"

namespace files {

class ReadAhead {
 public:
  // Starts a thread reading `source` into the halves of the `size` bytes
  // at `buffer`, which must outlive the ReadAhead, as must `source`; the
  // caller reads neither until the ReadAhead is gone. Returns null when no
  // thread can be started (worker_thread.h): the caller then reads the
  // source itself, as it would without this.
  static std::unique_ptr<ReadAhead> start(console::ByteSource& source, char* buffer,
                                          std::size_t size);

  // Waits for the read under way, if any, and ends the thread. A piece read
  // but not handed out is dropped.
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The next piece of the source, in one half of the buffer. Empty at the
  // end of the source, as its read returned 0 (its end or a read error,
  // which the source tells), and on every call after. Waits for the read
  // when it is not done yet. The piece stays valid until the next call;
  // then the thread may read into its half again.
  std::string_view next();

 private:
  ReadAhead(console::ByteSource& source, char* buffer, std::size_t size);
  void read_pieces();

  console::ByteSource& source_;
  char* const buffer_;
  const std::size_t half_size_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Under mutex_: whether each half holds a piece not yet handed out and
  // done with, and its size; whether the thread is to stop; whether it has
  // read the end.
  bool full_[2] = {false, false};
  std::size_t sizes_[2] = {0, 0};
  bool stopping_ = false;
  // The caller's side alone: the half handed out last (-1 for none), the
  // half to hand out next, and whether the end was handed out.
  int given_ = -1;
  int next_half_ = 0;
  bool ended_ = false;
  std::unique_ptr<WorkerThread> thread_;
};

}  // namespace files

#endif  // FILES_READ_AHEAD_H_
