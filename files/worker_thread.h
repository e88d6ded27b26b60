// A second thread, for the work that mathdrill-progress does beside its
// main one on a large file: the next piece of a file read ahead
// (read_ahead.h), and the later half of an answers file read at once with
// the earlier. The thread is started with the platform's C interface,
// which reports a failure as a value: std::thread would throw, and this
// code has no exceptions. A caller whose thread cannot start does the work
// itself.
#ifndef FILES_WORKER_THREAD_H_
#define FILES_WORKER_THREAD_H_

#include <functional>
#include <memory>

namespace files {

class WorkerThread {
 public:
  // Runs `work` on a new thread. Returns null when no thread can be
  // started (the system's limit on threads): `work` is then not run.
  static std::unique_ptr<WorkerThread> start(std::function<void()> work);

  // Waits for the work to end.
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

 private:
  explicit WorkerThread(std::function<void()> work);
  static void* run(void* self);

  std::function<void()> work_;
  struct Id;
  std::unique_ptr<Id> id_;
};

}  // namespace files

#endif  // FILES_WORKER_THREAD_H_
