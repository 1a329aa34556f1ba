// The JSON document, written as it is made by RapidJSON's streaming Writer:
// nothing of the document is held in memory but the text on its way out.
#include <rapidjson/writer.h>

#include <memory>

#include "writers/export.h"
#include "writers/json_document.h"

namespace vintra {

namespace {

// A RapidJSON output stream that collects the text and writes it to a
// FILE* in large pieces.
class json_stream {
 public:
  using Ch = char;
  explicit json_stream(std::FILE* out) : out_(out) {}
  json_stream(const json_stream&) = delete;
  json_stream& operator=(const json_stream&) = delete;
  ~json_stream() { Flush(); }
  void Put(char c) {
    if (size_ == sizeof buffer_) Flush();
    buffer_[size_++] = c;
  }
  void Flush() {
    if (size_ != 0) fwrite_unlocked(buffer_, 1, size_, out_);
    size_ = 0;
  }

 private:
  std::FILE* out_;
  std::size_t size_ = 0;
  char buffer_[1 << 16];
};

}  // namespace

void write_json(std::FILE* out, const xref_view& xref,
                const call_graph& graph) {
  auto stream = std::make_unique<json_stream>(out);
  rapidjson::Writer<json_stream> writer(*stream);
  json_document<rapidjson::Writer<json_stream>>(writer, xref, graph).write();
  stream->Put('\n');
  stream->Flush();
}

}  // namespace vintra
