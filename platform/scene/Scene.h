#pragma once

#include "platform/scene/Node.h"

namespace platform {

// The root of what the director shows; it spans the visible area.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

public:
    Scene() = default;
};

}  // namespace platform
