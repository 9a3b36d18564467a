/*
 * Puts one scene's framing on the renderer's shared camera and takes it off again. OnEnable saves
 * the whole camera before writing its own values, and Restore writes the saved one back.
 */
#include "platform/render/camera_framing.h"

#include "platform/app/engine_services.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace hs {

void CameraFraming::Load(const nlohmann::json& j) {
    if (auto it = j.find("unitsAcross"); it != j.end()) {
        // The lower bound keeps a loaded value from making Camera::PixelsPerUnit divide by zero.
        if (it->is_number() && it->get<float>() >= 1 && it->get<float>() <= 1000) unitsAcross = it->get<float>();
        else Log::Error("CameraFraming on '{0}': unitsAcross must be a number from 1 to 1000.", gameObject().Path());
    }
    if (auto it = j.find("center"); it != j.end()) {
        if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
            center = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        else Log::Error("CameraFraming on '{0}': center must be [x, y].", gameObject().Path());
    }
}

void CameraFraming::OnEnable() {
    Renderer* r = engine().Get<Renderer>();
    if (!r) return;  // no display: nothing to frame
    // Enabling twice keeps the first saved camera; otherwise this framing would become the one to
    // go back to.
    if (!m_applied) m_before = r->camera;
    r->camera.unitsAcross = unitsAcross;
    r->camera.center = center;
    m_applied = true;
}

void CameraFraming::Restore() {
    // Disable followed by destroy restores once, leaving later camera changes alone.
    if (!m_applied) return;
    m_applied = false;
    if (Renderer* r = engine().Get<Renderer>()) r->camera = m_before;
}

void CameraFraming::OnDisable() { Restore(); }
void CameraFraming::OnDestroy() { Restore(); }

} // namespace hs
