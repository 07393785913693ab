#pragma once
#include <SDL_gamecontroller.h>
#include <SDL_joystick.h>

#include <cstdint>
#include <utility>
#include <vector>

// A game controller plugged in through SDL's virtual joysticks for the object's lifetime, as
// SDL would report a real one: its buttons are set here and arrive as controller events, and
// every rumble request SDL passes to it is recorded. Needs SDL's game-controller part up;
// unplugged (and its device-removed event queued) when the object goes.
class VirtualPad {
public:
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool attached() const { return joystick != nullptr; }
    // SDL's instance id, the key of Input::controllers.
    SDL_JoystickID id() const;
    void set_button(SDL_GameControllerButton button, bool down);

    // Every request the driver got, (low, high) motor strengths, in order.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> rumbles;

private:
    static int SDLCALL record_rumble(void* self, Uint16 low, Uint16 high);

    SDL_Joystick* joystick = nullptr;  // our own handle, for setting its buttons
};
