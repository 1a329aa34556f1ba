/*
 * Builds the name orders of the functions and the globals, sorting the globals on a second thread
 * when threads >= 2 and one can be started, and otherwise on this thread once the functions are
 * done.
 */
#include "writers/xref_view.h"

#include <exception>
#include <system_error>
#include <thread>

namespace vintra {

name_orders sort_by_name(const func_tree& functions, const global_tree& globals,
                         int threads) {
  name_orders orders;
  std::exception_ptr failure;
  std::thread sorter;
  if (threads >= 2) {
    try {
      sorter = std::thread([&] {
        try {
          orders.globals = sorted_globals(globals);
        } catch (...) {
          failure = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
      // No thread to be had: the globals are sorted below.
    }
  }
  // Joins the sorter even when sorted_functions throws, because destroying a joinable std::thread
  // calls std::terminate.
  struct joiner {
    std::thread& t;
    ~joiner() {
      if (t.joinable()) t.join();
    }
  } join{sorter};
  orders.functions = sorted_functions(functions);
  if (sorter.joinable()) {
    sorter.join();
    if (failure) std::rethrow_exception(failure);
  } else {
    orders.globals = sorted_globals(globals);
  }
  return orders;
}

}  // namespace vintra
