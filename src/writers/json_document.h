// The JSON document of a finished run, handed piece by piece to a sink
// with the calls of a SAX-style JSON writer (those of RapidJSON's Writer):
// StartObject, EndObject, StartArray, EndArray, Key and String (a text and
// its length), Int64 and Null. Every text handed over is valid UTF-8.
//
// The document:
//   {"version": "3.0a", "date": the date line without its line end,
//    "modules": [module...], "globals": [global...],
//    "functions": [function...]}
//   module:   {"number", "name", "path", "headers": [header...], "missing"}
//             for each command-line file, in the order read; a header is
//             {"name", "path", "headers", "missing"}, under the module whose
//             include line followed it
//   global:   {"name", "type", "uses": [group...]}, in name order
//   group:    {"module": name or null, "lines": [numbers]}, one for each
//             run of references in one module, oldest first
//   function: {"name", "module", "line", "type", "users": [group...],
//              "calls": [names], "callers": [names], "parameters":
//              [{"name", "type"}...], "locals": [{"name", "type", "lines"}...],
//              "globals": [{"name", "type", "lines"}...]}, in name order
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "symbols/record_file.h"
#include "writers/export.h"
#include "writers/xref_view.h"

namespace vintra {

template <typename Sink>
class json_document {
 public:
  json_document(Sink& out, const xref_view& xref, const call_graph& graph)
      : out_(out), xref_(xref), graph_(graph) {}

  /// The whole document.
  void write() {
    begin();
    for (std::size_t i = 0; i < xref_.globals.size(); ++i) global(i);
    between();
    for (std::size_t i = 0; i < xref_.functions.size(); ++i) function(i);
    end();
  }

  // The document in parts, for a writer that makes the entries of the two
  // lists elsewhere: begin() ends with the opening of the globals list,
  // between() closes it and opens the functions list, end() closes that
  // and the document.
  void begin() {
    out_.StartObject();
    key("version");
    text("3.0a");
    key("date");
    std::string_view date = xref_.print_date;
    while (!date.empty() && (date.back() == '\n' || date.back() == '\r'))
      date.remove_suffix(1);
    text(date);
    key("modules");
    modules();
    key("globals");
    out_.StartArray();
  }
  void between() {
    out_.EndArray();
    key("functions");
    out_.StartArray();
  }
  void end() {
    out_.EndArray();
    out_.EndObject();
  }

  /// Entry i of the globals list, in name order.
  void global(std::size_t i) {
    const auto& [name, v] = xref_.globals[i];
    out_.StartObject();
    key("name");
    text(name);
    key("type");
    text(xref_.type_name(v->type));
    key("uses");
    line_groups(v->lines);
    out_.EndObject();
  }

  /// Entry i of the functions list, in name order.
  void function(std::size_t i) {
    const func_rec& f = *xref_.functions[i];
    out_.StartObject();
    key("name");
    text(f.name);
    key("module");
    module_name(f.module);
    key("line");
    if (f.line > 0)
      out_.Int64(f.line);
    else
      out_.Null();
    key("type");
    text(xref_.type_name(f.type));
    key("users");
    line_groups(f.users);
    key("calls");
    names(graph_.calls(i));
    key("callers");
    names(graph_.callers(i));
    block_parts(f);
    out_.EndObject();
  }

 private:
  void key(std::string_view k) {
    out_.Key(k.data(), static_cast<unsigned>(k.size()));
  }
  void text(std::string_view s) {
    s = valid_utf8(s, scratch_);
    out_.String(s.data(), static_cast<unsigned>(s.size()));
  }
  void module_name(int m) {
    if (m == 0)
      out_.Null();
    else
      text(xref_.module_name(m));
  }
  template <typename Range>
  void names(const Range& indexes) {
    out_.StartArray();
    for (std::uint32_t k : indexes) text(xref_.functions[k]->name);
    out_.EndArray();
  }

  // The references of a list, grouped as the users lists of the report
  // group them: a new group wherever the module changes.
  void line_groups(std::span<const line_ref> lines) {
    out_.StartArray();
    bool open = false;
    int module = 0;
    for (const line_ref& r : lines) {
      if (!open || r.module != module) {
        if (open) {
          out_.EndArray();
          out_.EndObject();
        }
        out_.StartObject();
        key("module");
        module_name(r.module);
        key("lines");
        out_.StartArray();
        module = r.module;
        open = true;
      }
      out_.Int64(r.line);
    }
    if (open) {
      out_.EndArray();
      out_.EndObject();
    }
    out_.EndArray();
  }

  // Every command-line file with the headers it led to, nested as they
  // were included. Headers nest as deep as the sources make them, so the
  // walk keeps its own stack.
  void modules() {
    const std::span<const module_origin> origins = xref_.module_origins;
    const std::size_t n = origins.size();
    // The headers each module included, in the order opened.
    std::vector<std::vector<std::uint32_t>> headers(n);
    for (std::size_t m = 1; m < n; ++m)
      if (origins[m].parent != 0)
        headers[static_cast<std::size_t>(origins[m].parent)].push_back(
            static_cast<std::uint32_t>(m));
    out_.StartArray();
    long number = 0;
    // Each frame: a module whose "headers" array is open, and the next of
    // its headers to write.
    std::vector<std::pair<std::uint32_t, std::size_t>> stack;
    for (std::size_t top = 1; top < n; ++top) {
      if (origins[top].parent != 0) continue;
      out_.StartObject();
      key("number");
      out_.Int64(++number);
      open_module(static_cast<std::uint32_t>(top), stack);
      while (!stack.empty()) {
        auto& [m, next] = stack.back();
        if (next < headers[m].size()) {
          const std::uint32_t h = headers[m][next++];
          out_.StartObject();
          open_module(h, stack);
          continue;
        }
        out_.EndArray();
        key("missing");
        out_.StartArray();
        for (const std::string& name : origins[m].missing) text(name);
        out_.EndArray();
        out_.EndObject();
        stack.pop_back();
      }
    }
    out_.EndArray();
  }
  void open_module(std::uint32_t m,
                   std::vector<std::pair<std::uint32_t, std::size_t>>& stack) {
    key("name");
    text(xref_.module_name(static_cast<int>(m)));
    key("path");
    text(xref_.module_origins[m].path);
    key("headers");
    out_.StartArray();
    stack.emplace_back(m, 0);
  }

  // A variable entry of the block: name, type, then its line numbers up
  // to the entry's line end.
  void variable_entry(record_reader& in) {
    std::string_view name;
    long type = 0;
    in.name(name);
    in.number(type);
    out_.StartObject();
    key("name");
    text(name);
    key("type");
    text(xref_.type_name(type));
    key("lines");
    out_.StartArray();
    for (;;) {
      const int c = in.get();
      if (c == '\n' || c == EOF) break;
      long line = 0;
      if (!in.number(line)) break;
      out_.Int64(line);
    }
    out_.EndArray();
    out_.EndObject();
  }

  // The parameters, locals and globals used of the function's block, read
  // as the verbose section reads them.
  void block_parts(const func_rec& f) {
    if (f.record_pos == -1) {
      for (const char* part : {"parameters", "locals", "globals"}) {
        key(part);
        out_.StartArray();
        out_.EndArray();
      }
      return;
    }
    record_reader in(xref_.records, xref_.record_file, f.record_pos,
                     f.record_len);
    // The calls part (the call graph has it): up to its line end, as no
    // name holds one.
    for (int c = in.get(); c != '\n' && c != EOF;) c = in.get();
    key("parameters");
    out_.StartArray();
    std::string_view name;
    long type = 0;
    for (;;) {
      const int c = in.get();
      if (c == '\t' || c == '\n' || c == EOF) break;
      in.name(name);
      in.number(type);
      out_.StartObject();
      key("name");
      text(name);
      key("type");
      text(xref_.type_name(type));
      out_.EndObject();
    }
    out_.EndArray();
    key("locals");
    out_.StartArray();
    bool globals = false;
    for (;;) {
      const int c = in.get();
      if (c == '\n' || c == EOF) break;
      if (c == '\t') continue;
      if (c == '\v') {
        out_.EndArray();
        key("globals");
        out_.StartArray();
        globals = true;
      }
      variable_entry(in);
    }
    out_.EndArray();
    if (!globals) {
      key("globals");
      out_.StartArray();
      out_.EndArray();
    }
  }

  Sink& out_;
  const xref_view& xref_;
  const call_graph& graph_;
  std::string scratch_;
};

}  // namespace vintra
