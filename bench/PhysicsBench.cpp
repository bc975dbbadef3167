// Cost of one trigger-physics step in a busy factory floor: zones for machines, belts and drop
// spots, and many carried or moving items crossing them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/Body.h"
#include "platform/BoxCollider.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/SphereCollider.h"
#include "platform/World.h"

namespace {

using platform::Collider;
using platform::Component;
using platform::GameObject;
using platform::Vec3;
using platform::World;

// Counts what crosses it, as a delivery zone or a machine input would.
class Tally : public Component {
  public:
    void OnTriggerEnter(Collider&) override { ++entered_; }
    void OnTriggerStay(Collider&) override { ++staying_; }
    void OnTriggerExit(Collider&) override { ++left_; }
    long total() const { return entered_ + staying_ + left_; }

  private:
    long entered_ = 0;
    long staying_ = 0;
    long left_ = 0;
};

// A fixed pseudo-random sequence, so every run builds the same floor.
float Next(unsigned& seed) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

void BM_PhysicsStep1000Bodies500Zones(benchmark::State& state) {
    World world;
    unsigned seed = 12345;
    constexpr float kFloor = 100.0f;
    for (int i = 0; i < 500; ++i) {
        GameObject* zone = world.CreateObject("Zone");
        zone->transform().SetPosition(Vec3(Next(seed) * kFloor, 1.0f, Next(seed) * kFloor));
        auto* box = zone->AddComponent<platform::BoxCollider>();
        box->isTrigger = true;
        box->size = Vec3(1.0f + 3.0f * Next(seed), 2.0f, 1.0f + 3.0f * Next(seed));
        zone->AddComponent<Tally>();
    }
    struct Mover {
        GameObject* object;
        Vec3 velocity;
    };
    std::vector<Mover> movers;
    for (int i = 0; i < 1000; ++i) {
        GameObject* item = world.CreateObject("Item");
        item->transform().SetPosition(Vec3(Next(seed) * kFloor, 0.5f, Next(seed) * kFloor));
        item->AddComponent<platform::Body>();
        item->AddComponent<platform::SphereCollider>()->radius = 0.3f;
        item->AddComponent<Tally>();
        const float angle = Next(seed) * 6.2831853f;
        movers.push_back({item, Vec3(std::cos(angle), 0.0f, std::sin(angle)) * 0.05f});
    }
    platform::Physics& physics = world.physics();
    auto move = [&] {
        for (Mover& m : movers) {
            Vec3 p = m.object->transform().localPosition() + m.velocity;
            // Bounce off the floor's edges.
            if (p.x < 0.0f || p.x > kFloor)
                m.velocity.x = -m.velocity.x;
            if (p.z < 0.0f || p.z > kFloor)
                m.velocity.z = -m.velocity.z;
            m.object->transform().SetLocalPosition(p);
        }
    };
    for (int i = 0; i < 50; ++i) {  // warm the buffers up
        move();
        physics.Step();
    }

    double contacts = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        move();
        state.ResumeTiming();
        physics.Step();
        contacts += static_cast<double>(physics.contactCount());
    }
    state.counters["contacts"] = contacts / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(movers.front().object->GetComponent<Tally>()->total());
}
BENCHMARK(BM_PhysicsStep1000Bodies500Zones)->Unit(benchmark::kMicrosecond);

}  // namespace
