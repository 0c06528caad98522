#pragma once
// The small components that animate panels and buttons: sliding panels
// (ui_transition.h), the pop-up notice (pop_up_transition.h), pulse and
// shake (scale_effects.h), the looping fill (fill_image.h), pressed-button
// feedback (on_pressed.h), the driving controls' opacity (transparency.h)
// and lifting elements above an overlay (bring_to_front.h).
//
// None is called by the game's logic; each reacts to its own object being
// enabled, disabled or pressed. Their animations run on the real clock, so
// that the UI moves while the game is paused.
namespace dm::game {
// Registers the small components that animate panels and buttons.
void RegisterUiEffectTypes();
}  // namespace dm::game
