// How long the devices of one shelf (HangerMachine) wait for their customers. A device's wait is
// the game time it sits on the shelf while some customer (ShopClient) of that shelf is in the shop
// for one (walking to the shelf or looking at it, not outside waiting to try again) and some cash
// desk has room: with every desk full the device waits for the cashier, not for a customer. The
// spawner (ShopClientSpawner) keeps one clock per shelf, tells it every new count of the shelf and
// runs it on the frames its customers want a device; the run report reads the longest wait.
#pragma once

#include <cstddef>
#include <vector>

namespace gf {

class ShelfWaitClock {
  public:
    // Room for `capacity` devices before an add allocates.
    explicit ShelfWaitClock(std::size_t capacity = 8);

    // The shelf now holds `count` devices: new ones start waiting, and those gone were the oldest
    // (a shelf hands out the device it has held longest).
    void CountChanged(int count);
    // A frame of `seconds` game time; the devices wait only when someone wants one.
    void Tick(float seconds, bool wanted);

    // The longest wait of a device, taken or still on the shelf, in seconds.
    double Longest() const;

  private:
    double _waited = 0.0;        // game time run while someone wanted a device
    std::vector<double> _since;  // per device on the shelf, oldest first: _waited when added
    double _longest = 0.0;       // of the devices taken
};

}  // namespace gf
