// The mathdrill executable: wires the platform's standard streams, clock,
// console window, records.txt, answers.csv and the files a review reads to
// the drill and returns its exit status.
#include <memory>
#include <string>

#include "console/language.h"
#include "console/system.h"
#include "drill/driver.h"
#include "drill/review.h"
#include "files/append_file.h"
#include "files/input_file.h"
#include "records/answers_format.h"
#include "records/format.h"

// The appenders take the names as C strings: both are literals, which end
// in a NUL just past the view.
static_assert(records::kRecordsFileName.data()[records::kRecordsFileName.size()] == '\0');
static_assert(records::kAnswersFileName.data()[records::kAnswersFileName.size()] == '\0');

namespace {

// The files a review reads, opened on the disk. Only a review opens one.
class DiskFiles : public drill::FileOpener {
 public:
  std::unique_ptr<console::ByteSource> open(std::string_view name) override {
    std::unique_ptr<files::InputFile> file;
    if (!files::InputFile::open(std::string(name), &file).ok()) return nullptr;
    return file;
  }
};

}  // namespace

int main(int argc, char** argv) {
  console::prepare_process();
  console::choose_language();
  console::StandardStreams streams;
  console::SystemClock clock;
  files::FileAppender log(records::kRecordsFileName.data(), records::kLineEnd);
  files::FileAppender answers(records::kAnswersFileName.data(), records::kLineEnd,
                              records::kAnswersHeader);
  DiskFiles disk_files;
  return drill::run_command_line(argc, argv,
                                 {.input = streams.input(),
                                  .output = streams.output(),
                                  .errors = streams.errors(),
                                  .clock = clock,
                                  .log = log,
                                  .answers = answers,
                                  .console_processes = console::console_process_count(),
                                  .files = &disk_files});
}
