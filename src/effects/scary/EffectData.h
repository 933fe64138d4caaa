#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Math.h"

namespace game {

// One effect placement as the scene describes it: when, what, where, and how it sorts.
// The foldout flags only record how an editor shows the record; nothing in play reads it.
struct EffectData {
  static constexpr const char* kRecordName = "EffectData";
  bool m_bFoldoutOpen = true;
  float m_fTimeSec = 0.0f;
  platform::Ref<platform::GameObject> m_goEffect;
  bool m_bTransformFoldout = true;
  platform::Vec3 m_goPos{0.0f};
  platform::Vec3 m_goRotation{0.0f};
  platform::Vec3 m_goScale{1.0f};
  bool m_bSortingFoldout = true;
  int m_SortingLayerID = 0;
  int m_SortingOrder = 0;

  static void reflect(platform::Reflector<EffectData>& r) {
    r.field("m_bFoldoutOpen", &EffectData::m_bFoldoutOpen)
        .field("m_fTimeSec", &EffectData::m_fTimeSec)
        .field("m_goEffect", &EffectData::m_goEffect)
        .separator("Transform")
        .field("m_bTransformFoldout", &EffectData::m_bTransformFoldout)
        .field("m_goPos", &EffectData::m_goPos)
        .field("m_goRotation", &EffectData::m_goRotation)
        .field("m_goScale", &EffectData::m_goScale)
        .separator("Sorting")
        .field("m_bSortingFoldout", &EffectData::m_bSortingFoldout)
        .field("m_SortingLayerID", &EffectData::m_SortingLayerID)
        .field("m_SortingOrder", &EffectData::m_SortingOrder);
  }
};

}  // namespace game
