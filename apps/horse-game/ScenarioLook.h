#pragma once
// Scenario expectations on how an object stands and looks, read with a tolerance:
//
//   expect PATH.PROPERTY[.PART] OP VALUE [TOL]      one number: OP is == != < <= > >= ~=
//   expect PATH.PROPERTY ~= VALUE... [TOL]          every part (3 for vectors, 4 for colours)
//
// PROPERTY: position, localPosition, rotation, localRotation (degrees, x y z), scale
// (local), color (a renderer's material, a text, an image or a light), emission (the
// material's "_EmissionColor"), textureOffset (x y), alpha (a canvas group's, else the
// colour's), intensity (a light). color, emission and textureOffset read material slot 0,
// or slot N written as color[N]. PART: x y z, or r g b a. TOL defaults to 0.01 (degrees
// for rotations, which compare the short way round).

#include <optional>
#include <string>
#include <vector>

namespace platform {
class World;
class Registry;
}  // namespace platform

namespace app {

// nullopt when the words are not such an expectation (the path before the property is a
// registered type, or the property is not one of the above): the caller reads them as
// another kind of step. Otherwise whether it holds; `why` says why not.
std::optional<bool> expectLook(platform::World& world, const platform::Registry& registry,
                               const std::vector<std::string>& words, std::string& why);

}  // namespace app
