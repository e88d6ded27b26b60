/*
 * Runs the stored work once on a pthread and joins it on destruction; run receives the
 * WorkerThread's address, so the object outlives the work.
 */
#include "files/worker_thread.h"

#include <pthread.h>

#include <utility>

namespace files {

struct WorkerThread::Id {
  pthread_t thread;
};

std::unique_ptr<WorkerThread> WorkerThread::start(std::function<void()> work) {
  std::unique_ptr<WorkerThread> worker(new WorkerThread(std::move(work)));
  auto id = std::make_unique<Id>();
  // id_ is set only after creation succeeds, so on failure the destructor finds it null and joins
  // nothing.
  if (pthread_create(&id->thread, nullptr, &WorkerThread::run, worker.get()) != 0) return nullptr;
  worker->id_ = std::move(id);
  return worker;
}

WorkerThread::WorkerThread(std::function<void()> work) : work_(std::move(work)) {}

WorkerThread::~WorkerThread() {
  if (id_ != nullptr) pthread_join(id_->thread, nullptr);
}

void* WorkerThread::run(void* self) {
  static_cast<WorkerThread*>(self)->work_();
  return nullptr;
}

}  // namespace files
