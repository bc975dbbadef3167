// Cost of one trigger-physics step in a busy factory floor: zones for machines, belts and drop
// spots, and many carried or moving items crossing them; and of a quiet floor where almost
// everything stands still, stepped and probed by a ground check's box cast.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/app/World.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"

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

// A level's rooms: floor tiles and walls that never move, machine zones, and a few rooms left
// behind (inactive), with a handful of walkers. The floor is on layer 0, the walls on layer 3.
struct QuietFloor {
    static constexpr float kSize = 80.0f;
    World world;
    std::vector<GameObject*> walkers;

    QuietFloor() {
        unsigned seed = 777;
        for (int room = 0; room < 4; ++room) {
            GameObject* parent = world.CreateObject("Room");
            for (int x = 0; x < 20; ++x) {
                for (int z = 0; z < 20; ++z) {
                    GameObject* tile = world.CreateObject("Tile", parent);
                    tile->transform().SetPosition(Vec3(x * 4.0f + 2.0f, -0.5f, z * 4.0f + 2.0f));
                    tile->AddComponent<platform::BoxCollider>()->size = Vec3(4.0f, 1.0f, 4.0f);
                }
            }
            for (int i = 0; i < 300; ++i) {
                GameObject* wall = world.CreateObject("Wall", parent);
                wall->transform().SetPosition(Vec3(Next(seed) * kSize, 1.0f, Next(seed) * kSize));
                auto* box = wall->AddComponent<platform::BoxCollider>();
                box->size = Vec3(0.5f + Next(seed), 2.0f, 0.5f + Next(seed));
                box->layer = 3;
            }
            for (int i = 0; i < 100; ++i) {
                GameObject* zone = world.CreateObject("Zone", parent);
                zone->transform().SetPosition(Vec3(Next(seed) * kSize, 1.0f, Next(seed) * kSize));
                auto* box = zone->AddComponent<platform::BoxCollider>();
                box->isTrigger = true;
                box->size = Vec3(1.0f + 3.0f * Next(seed), 2.0f, 1.0f + 3.0f * Next(seed));
                zone->AddComponent<Tally>();
            }
            if (room > 0)
                parent->SetActive(false);  // only the first room is played in
        }
        for (int i = 0; i < 8; ++i) {
            GameObject* walker = world.CreateObject("Walker");
            walker->transform().SetPosition(Vec3(Next(seed) * kSize, 0.5f, Next(seed) * kSize));
            walker->AddComponent<platform::Body>();
            walker->AddComponent<platform::SphereCollider>()->radius = 0.4f;
            walker->AddComponent<Tally>();
            walkers.push_back(walker);
        }
    }
    // Each walker takes a small step around a circle.
    void Walk(int step) {
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            const float angle = 0.01f * static_cast<float>(step) + static_cast<float>(i);
            walkers[i]->transform().SetPosition(
                Vec3(40.0f + 30.0f * std::cos(angle), 0.5f, 40.0f + 30.0f * std::sin(angle)));
        }
    }
};

void BM_PhysicsStepQuietFloor(benchmark::State& state) {
    QuietFloor floor;
    platform::Physics& physics = floor.world.physics();
    int step = 0;
    for (; step < 50; ++step) {
        floor.Walk(step);
        physics.Step();
    }
    for (auto _ : state) {
        state.PauseTiming();
        floor.Walk(step++);
        state.ResumeTiming();
        physics.Step();
    }
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
}
BENCHMARK(BM_PhysicsStepQuietFloor)->Unit(benchmark::kMicrosecond);

// The ground check of one walker: a small box swept down onto the floor layer.
void BM_PhysicsBoxCastQuietFloor(benchmark::State& state) {
    QuietFloor floor;
    platform::Physics& physics = floor.world.physics();
    floor.Walk(0);
    physics.Step();
    const Vec3 from = floor.walkers.front()->transform().position();
    long hits = 0;
    for (auto _ : state) {
        const auto hit =
            physics.BoxCast(from, Vec3(0.3f, 0.05f, 0.3f), Vec3(0.0f, -1.0f, 0.0f), 1.0f, 1u << 0);
        hits += hit.has_value();
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_PhysicsBoxCastQuietFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
