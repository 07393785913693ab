/*
 * Attaches an SDL virtual game-controller joystick, opens it, and routes its rumble callback back
 * to the object through userdata; the destructor closes the handle and detaches the device found
 * by its instance id.
 */
#include "tests/support/virtual_pad.h"

#include <SDL.h>

#include <cstdio>

VirtualPad::VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Grotmere test pad";
    // SDL calls record_rumble back with this pointer, so the object's address is what reaches the
    // recorder.
    desc.userdata = this;
    desc.Rumble = record_rumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    // On failure joystick stays null, so attached() reports false and the destructor does nothing.
    if (index < 0 || !(joystick = SDL_JoystickOpen(index))) {
        std::fprintf(stderr, "Unable to plug in a virtual pad: %s\n", SDL_GetError());
    }
}

VirtualPad::~VirtualPad() {
    if (!joystick) return;
    const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    // Detaching goes by device index, which shifts as pads come and go.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == instance) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
}

// Without a handle, -1 is returned in place of an id.
SDL_JoystickID VirtualPad::id() const { return joystick ? SDL_JoystickInstanceID(joystick) : -1; }

void VirtualPad::set_button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
}

int SDLCALL VirtualPad::record_rumble(void* self, Uint16 low, Uint16 high) {
    static_cast<VirtualPad*>(self)->rumbles.emplace_back(low, high);
    return 0;
}
