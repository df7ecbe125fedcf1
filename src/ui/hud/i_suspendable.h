#pragma once

// What a popup does while the platform suspends the game: it stops taking input until resumed.
class ISuspendable {
public:
    virtual ~ISuspendable() = default;
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
};
