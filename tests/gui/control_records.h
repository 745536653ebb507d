#pragma once

// Writers for the control kinds the builder has no operation for, laid out as the painters and
// the dispatcher read them; tests and the gallery use them to put every kind into a list.

#include <cstdint>
#include <string>
#include <vector>

#include "gui/control_list.h"

namespace gui_test {

inline bool AddStateButton(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                           const base::Str255& caption, gui::ClickProc click, gui::StateProc state,
                           std::uint16_t flags) {
  gui::BeginRecord(gui::ControlKind::StateButton, x1, y1, x2, y2, flags);
  gui::PutPointer(click);
  gui::PutText(caption);
  gui::PutPointer(state);
  return gui::EndRecord();
}

// SpinField and Slider share their layout.
inline bool AddRangeControl(gui::ControlKind kind, std::int16_t x1, std::int16_t y1,
                            std::int16_t x2, std::int16_t y2, std::int16_t* variable,
                            std::int16_t minimum, std::int16_t maximum, std::uint16_t flags) {
  gui::BeginRecord(kind, x1, y1, x2, y2, flags);
  gui::PutPointer(variable);
  gui::PutWord(static_cast<std::uint16_t>(minimum));
  gui::PutWord(static_cast<std::uint16_t>(maximum));
  return gui::EndRecord();
}

inline bool AddSpinField(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                         std::int16_t* variable, std::int16_t minimum, std::int16_t maximum,
                         std::uint16_t flags) {
  return AddRangeControl(gui::ControlKind::SpinField, x1, y1, x2, y2, variable, minimum, maximum,
                         flags);
}

inline bool AddSlider(std::int16_t x1, std::int16_t x2, std::int16_t y, std::int16_t* variable,
                      std::int16_t minimum, std::int16_t maximum) {
  return AddRangeControl(gui::ControlKind::Slider, x1, y, x2, static_cast<std::int16_t>(y + 5),
                         variable, minimum, maximum, 0);
}

inline bool AddDropDown(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                        const std::uint8_t* choices, std::int16_t* selected) {
  gui::BeginRecord(gui::ControlKind::DropDown, x1, y1, x2, y2, 0);
  gui::PutPointer(choices);
  gui::PutPointer(selected);
  return gui::EndRecord();
}

// Its rectangle spans the box and the text, as a CheckBox's does; width is the text's.
inline bool AddRadioButton(std::int16_t x, std::int16_t y, std::int32_t text_width,
                           std::int16_t value, std::int16_t* variable, const base::Str255& text,
                           std::uint16_t flags) {
  gui::BeginRecord(gui::ControlKind::RadioButton, x, y, x + text_width + 14, y + 9, flags);
  gui::PutWord(static_cast<std::uint16_t>(value));
  gui::PutPointer(variable);
  gui::PutText(text);
  return gui::EndRecord();
}

inline bool AddScrollBar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                         std::int32_t* position, std::int16_t minimum, std::int32_t* maximum) {
  gui::BeginRecord(gui::ControlKind::ScrollBar, x1, y1, x2, y2, 0);
  gui::PutPointer(position);
  gui::PutWord(static_cast<std::uint16_t>(minimum));
  gui::PutPointer(maximum);
  return gui::EndRecord();
}

inline bool AddSunkenPanel(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  gui::BeginRecord(gui::ControlKind::SunkenPanel, x1, y1, x2, y2, 0);
  for (int i = 0; i < 4; ++i) gui::PutPointer(nullptr);
  return gui::EndRecord();
}

// Records that draw nothing: a pointer field each (a variable or a procedure).
template <class T>
bool AddPointerRecord(gui::ControlKind kind, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                      std::int16_t y2, T* pointer) {
  gui::BeginRecord(kind, x1, y1, x2, y2, 0);
  gui::PutPointer(pointer);
  return gui::EndRecord();
}

// A ChoiceList: per entry its flags and text (and, with flags bit 1, a sub-list pointer and a
// base), ended by flags -1.
struct Choice {
  std::int16_t flags = 0;
  std::string text;
  const std::uint8_t* sub_list = nullptr;
  std::int16_t base = 0;
};

inline std::vector<std::uint8_t> MakeChoiceList(const std::vector<Choice>& choices) {
  std::vector<std::uint8_t> bytes;
  const auto put = [&bytes](const void* data, std::size_t size) {
    const auto* b = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), b, b + size);
  };
  for (const Choice& c : choices) {
    put(&c.flags, 2);
    bytes.push_back(static_cast<std::uint8_t>(c.text.size()));
    put(c.text.data(), c.text.size());
    if (c.flags & 2) {
      put(&c.sub_list, sizeof c.sub_list);
      put(&c.base, 2);
    }
  }
  const std::int16_t end = -1;
  put(&end, 2);
  return bytes;
}

}  // namespace gui_test
