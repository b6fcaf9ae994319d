/*
 * Hands each Object an increasing id and a token that expires with it.
 */
#include "engine/scene/ref.h"

#include <atomic>

namespace engine {

static std::atomic<uint64_t> gNextInstanceId{1};

Object::Object() : life_(std::make_shared<int>(0)), weakLife_(life_), instanceId_(gNextInstanceId.fetch_add(1)) {}

Object::~Object() = default;

}  // namespace engine
