#pragma once
#include "platform/core/Component.h"

namespace Platform {

template <class T>
class TypeBuilder;

/// Rows from the top: the active children are placed one under the other in their order, and the
/// element becomes as tall as they are with its padding, so a row switched off closes up instead of
/// leaving a gap. Each row keeps its height, its pivot and its horizontal placement; a row stretched
/// over the height (a background) is left where it is. The UI lays the rows out before each frame is
/// drawn.
class VerticalStack : public Component {
 public:
  static void Describe(TypeBuilder<VerticalStack>& t);
  void Arrange();
  void SetSpacing(float units) { spacing_ = units; }
  void SetPadding(float top, float bottom) {
    paddingTop_ = top;
    paddingBottom_ = bottom;
  }

 private:
  float spacing_ = 0.0f;
  float paddingTop_ = 0.0f;
  float paddingBottom_ = 0.0f;
};

}  // namespace Platform
