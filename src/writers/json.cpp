// The JSON document, written as it is made by RapidJSON's streaming Writer:
// nothing of the document is held in memory but the text on its way out.
// The entries of the globals and functions lists are made in pieces, every
// other piece by a helper thread when there is a second core, and written
// in order between the parts of the document around them.
#include <rapidjson/writer.h>

#include <algorithm>
#include <memory>
#include <system_error>

#include "writers/export.h"
#include "writers/json_document.h"
#include "writers/pieces.h"
#include "writers/put.h"

namespace vintra {

namespace {

// A RapidJSON output stream into a text_buffer. The Writer reserves room
// before the characters of a value (through PutReserve, found here by
// argument-dependent look-up) and then puts them without a check each.
// What is put becomes part of the text at Flush(), which the Writer calls
// when a value at the top ends.
class json_stream {
 public:
  using Ch = char;
  explicit json_stream(text_buffer& text) : text_(text) {}
  json_stream(const json_stream&) = delete;
  json_stream& operator=(const json_stream&) = delete;
  void Put(char c) {
    if (at_ == end_) room(1);
    *at_++ = c;
  }
  void Flush() {
    if (at_ != nullptr) text_.end_at(at_);
  }
  void reserve(std::size_t n) {
    if (static_cast<std::size_t>(end_ - at_) < n) room(n);
  }
  void put_unsafe(char c) { *at_++ = c; }
  /// Writes the text to out and empties it.
  void write_to(std::FILE* out) {
    Flush();
    flush_text(out, text_);
    at_ = end_ = nullptr;
  }

 private:
  void room(std::size_t n) {
    Flush();
    std::size_t left;
    at_ = text_.room(std::max<std::size_t>(n, 4096), left);
    end_ = at_ + left;
  }
  text_buffer& text_;
  char* at_ = nullptr;
  char* end_ = nullptr;
};

inline void PutReserve(json_stream& s, std::size_t n) { s.reserve(n); }
inline void PutUnsafe(json_stream& s, char c) { s.put_unsafe(c); }

using json_writer = rapidjson::Writer<json_stream>;

// The entries are made in pieces of about this many.
constexpr std::size_t kGlobalsPiece = 1024;
constexpr std::size_t kFunctionsPiece = 256;

// The pieces of the two lists: each a run of entries of one list, in the
// text of the list (entries after the first of the list begin with ',').
// Each entry is a value of its own for the Writer, which is reset for it.
struct entry_maker {
  const xref_view& xref;
  const call_graph& graph;
  struct piece {
    bool functions;
    std::size_t first;
    std::size_t end;
  };
  std::vector<piece> pieces;
  std::size_t first_function_piece = 0;

  entry_maker(const xref_view& x, const call_graph& g) : xref(x), graph(g) {
    for (std::size_t i = 0; i < xref.globals.size(); i += kGlobalsPiece)
      pieces.push_back(
          {false, i, std::min(xref.globals.size(), i + kGlobalsPiece)});
    first_function_piece = pieces.size();
    for (std::size_t i = 0; i < xref.functions.size(); i += kFunctionsPiece)
      pieces.push_back(
          {true, i, std::min(xref.functions.size(), i + kFunctionsPiece)});
  }
  void make(std::size_t k, text_buffer& text) const {
    const piece& p = pieces[k];
    json_stream stream(text);
    json_writer writer(stream);
    json_document<json_writer> doc(writer, xref, graph);
    for (std::size_t i = p.first; i < p.end; ++i) {
      if (i != 0) stream.Put(',');
      writer.Reset(stream);
      if (p.functions)
        doc.function(i);
      else
        doc.global(i);
    }
    stream.Flush();
  }
};

}  // namespace

void write_json(std::FILE* out, const xref_view& xref, const call_graph& graph,
                int threads) {
  // The parts around the lists go through a Writer of their own, which
  // sees each list as empty: the entries are written to out between them.
  text_buffer text;
  json_stream stream(text);
  json_writer writer(stream);
  json_document<json_writer> doc(writer, xref, graph);
  doc.begin();
  stream.write_to(out);

  const entry_maker maker(xref, graph);
  std::unique_ptr<piece_helper<entry_maker>> helper;
  if (maker.pieces.size() >= 4 && threads >= 2) {
    try {
      helper = std::make_unique<piece_helper<entry_maker>>(maker,
                                                           maker.pieces.size());
    } catch (const std::system_error&) {
      // No thread to be had: this one makes every piece.
    }
  }
  text_buffer piece;
  for (std::size_t k = 0; k < maker.pieces.size(); ++k) {
    if (k == maker.first_function_piece) {
      doc.between();
      stream.write_to(out);
    }
    if (helper && k % 2 == 1) {
      helper->write(k, out);
    } else {
      maker.make(k, piece);
      flush_text(out, piece);
    }
  }
  if (maker.first_function_piece == maker.pieces.size()) doc.between();
  doc.end();
  stream.Put('\n');
  stream.write_to(out);
}

}  // namespace vintra
