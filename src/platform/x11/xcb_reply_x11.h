// A reply of XCB's, owned: XCB hands each reply over to be freed with
// free().
#pragma once

#include <cstdlib>
#include <memory>

namespace tunzo {

template <typename Reply>
using OwnedReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
OwnedReply<Reply> Take(Reply* reply) {
  return OwnedReply<Reply>(reply, &std::free);
}

}  // namespace tunzo
