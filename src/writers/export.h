// The cross reference for other programs: one JSON document with
// everything the report holds, names never cut, and the call graph for
// Graphviz. Text in both is valid UTF-8 (see base/utf8.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "writers/xref_view.h"

namespace vintra {

/// The calls between the functions of a finished run, each function known
/// by its index in xref.functions (name order), read once from the calls
/// parts of the record file.
struct call_graph {
  // Function i calls to[start[i]] .. to[start[i + 1] - 1], in the order
  // of their first calls; it is called by from[caller_start[i]] ..
  // from[caller_start[i + 1] - 1], in name order.
  std::vector<std::uint32_t> start;
  std::vector<std::uint32_t> to;
  std::vector<std::uint32_t> caller_start;
  std::vector<std::uint32_t> from;

  std::span<const std::uint32_t> calls(std::size_t i) const {
    return std::span(to).subspan(start[i], start[i + 1] - start[i]);
  }
  std::span<const std::uint32_t> callers(std::size_t i) const {
    return std::span(from).subspan(caller_start[i],
                                   caller_start[i + 1] - caller_start[i]);
  }
};

call_graph make_call_graph(const xref_view& xref);

/// The whole cross reference as one JSON document, ended by a line end;
/// made by one thread or by two.
void write_json(std::FILE* out, const xref_view& xref, const call_graph& graph,
                int threads);

/// What part of the graph is drawn. With start names, the functions that
/// can be reached from them through calls (through callers with reverse),
/// at most depth calls away when depth >= 0. Without start names, the
/// whole graph; but a depth (without reverse) counts from main when main
/// is defined.
struct graph_cut {
  std::span<const std::string> start;
  int depth = -1;
  bool reverse = false;
};

/// The call graph in the DOT language. Returns the start names that name
/// no function; nothing is drawn from them.
std::vector<std::string> write_dot(std::FILE* out, const xref_view& xref,
                                   const call_graph& graph,
                                   const graph_cut& cut);

}  // namespace vintra
