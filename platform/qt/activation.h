// Taking the focus on Wayland. There a window is given the focus only with a
// token of the compositor's activation protocol (xdg-activation); Qt asks
// for one itself only while a window of the program has the focus, and
// otherwise takes one from XDG_ACTIVATION_TOKEN. A window brought back from
// the notification area has none: this asks the compositor for a token and
// puts it there for the next activation. Elsewhere (X11, a compositor
// without the protocol) it does nothing.
#pragma once

namespace ringvaka::qt {

class ActivationToken {
public:
    ActivationToken();   // asks for a token where one is needed
    ~ActivationToken();  // takes away one that was not used
    ActivationToken(const ActivationToken&) = delete;
    ActivationToken& operator=(const ActivationToken&) = delete;

private:
    bool set_ = false;
};

}  // namespace ringvaka::qt
