/*
 * Names the horizontal and vertical placements of text in its box.
 */
#pragma once

namespace engine {

enum class TextAlignment { Left, Center, Right };
enum class VerticalTextAlignment { Top, Center, Bottom };

}  // namespace engine
