#pragma once
// Mixed into a component that reacts to the pointer on its object (found by the
// input layer's picker, normally a ray cast from the main camera):
//
//   class TouchControl : public platform::Behaviour, public platform::PointerHandler {
//     void onPointerDown() override { ... }
//   };
//
// onPointerDown goes to the object under the press. That object then owns the
// pointer until release: onPointerDrag every later frame while held (moving or not),
// onPointerUp on release wherever it happens, then onPointerClick if the release is
// over the same object. Only handlers that are active and enabled hear anything.
// All run in the input phase, before onUpdate.

namespace platform {

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void onPointerDown() {}
  virtual void onPointerDrag() {}
  virtual void onPointerUp() {}
  virtual void onPointerClick() {}
};

}  // namespace platform
