// Whoever can serve a cash desk (the player standing at it, a hired cashier): the desk asks it how
// long one sale takes.
#pragma once

namespace gf {

class ICashWorker {
  public:
    virtual ~ICashWorker() = default;

    // Seconds this worker needs per sale.
    virtual float GetByeTime() const = 0;

  protected:
    ICashWorker() = default;
    ICashWorker(const ICashWorker&) = default;
    ICashWorker& operator=(const ICashWorker&) = default;
};

}  // namespace gf
