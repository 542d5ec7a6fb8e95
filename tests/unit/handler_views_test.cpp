// A channel's view made anew when its connection ends: nothing of that connection stays in it.
#include "textio/channels/handler_views.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>

namespace textio {
namespace {

// Two views on storage that holds the same bytes: one made as a new view is made, the other
// made, then overwritten byte by byte as no connection could leave it, and reset. A new view is
// value-initialised, padding zeroed too, so reset must make the view anew: a field that it
// passes over (or a list of stores that forgets one) keeps the overwritten bytes.
TEST(HandlerViews, ResetLeavesNothingOfTheConnection) {
  constexpr unsigned char left_by_a_connection = 0x5A;
  alignas(ChannelHandlerView) static unsigned char fresh[sizeof(ChannelHandlerView)];
  alignas(ChannelHandlerView) static unsigned char used[sizeof(ChannelHandlerView)];
  std::memset(fresh, left_by_a_connection, sizeof fresh);
  std::construct_at(reinterpret_cast<ChannelHandlerView*>(fresh));
  ChannelHandlerView* view = std::construct_at(reinterpret_cast<ChannelHandlerView*>(used));
  std::memset(used, left_by_a_connection, sizeof used);
  view->reset();
  for (std::size_t byte = 0; byte < sizeof(ChannelHandlerView); ++byte) {
    ASSERT_EQ(used[byte], fresh[byte]) << "byte " << byte << " of the view is not a new view's";
  }
}

}  // namespace
}  // namespace textio
