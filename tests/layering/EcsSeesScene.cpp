// Must not compile: the ECS sits below the scene.
#include "engine/scene/Scene.h"
