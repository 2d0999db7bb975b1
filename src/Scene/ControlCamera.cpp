/*
 * Keeps the camera it is given; update ignores its inputs and changes nothing.
 */
#include "Scene/ControlCamera.h"

#include "Kit/Scene/Camera.h"

ControlCamera::ControlCamera(std::shared_ptr<Kit::Scene::Camera> camera) : mCamera(std::move(camera)) {}

ControlCamera::~ControlCamera() = default;

void ControlCamera::update(float, const std::shared_ptr<Keyboard>&, const std::shared_ptr<Mouse>&) {}
