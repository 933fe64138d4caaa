#include "platform/device/RealTimeQueue.h"

#include <algorithm>

namespace platform {
namespace {

// Real time is a sum of float frame lengths; a due time computed as start + length must
// not slip a frame because of the rounding of that sum.
constexpr double kSlack = 1e-6;

}  // namespace

void RealTimeQueue::schedule(double due, Action action) {
  items_.push_back(Item{due, nextSeq_++, std::move(action)});
}

void RealTimeQueue::run(double now) {
  if (items_.empty()) return;
  std::vector<Item> due;
  auto split = std::stable_partition(items_.begin(), items_.end(),
                                     [now](const Item& i) { return i.due > now + kSlack; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(items_.end()));
  items_.erase(split, items_.end());
  std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (Item& item : due) item.action();
}

}  // namespace platform
