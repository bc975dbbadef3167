// How long the devices of one shelf (HangerMachine) wait for their customers. A device's wait is
// the game time it sits on the shelf while a customer (ShopClient) after one is at the shelf
// (close to it, walking up to it or looking at it) and some cash desk has room: with every desk
// full the device waits for the cashier, not for a customer. With n customers at the shelf, the n
// oldest devices wait; the others have no customer yet. The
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
    // A frame of `seconds` game time in which `wanting` customers are after a device.
    void Tick(float seconds, int wanting);

    // The longest wait of a device, taken or still on the shelf, in seconds.
    double Longest() const;

  private:
    std::vector<double> _waits;  // per device on the shelf, oldest first: its wait so far
    double _longest = 0.0;       // of the devices taken
};

}  // namespace gf
