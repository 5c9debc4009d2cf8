#include "platform/qt/activation.h"

#include <dlfcn.h>

#include <QByteArray>
#include <QGuiApplication>

#include <cstdint>
#include <string>

namespace ringvaka::qt {
namespace {

// libwayland-client is loaded only here, when it is needed: a run on X11
// never loads it. The two descriptions below are libwayland's own
// structures (wayland-util.h), stable since its first release, written out
// so that building needs none of its files.
struct wl_interface;
struct wl_message {
    const char* name;
    const char* signature;
    const wl_interface** types;
};
struct wl_interface {
    const char* name;
    int version;
    int method_count;
    const wl_message* methods;
    int event_count;
    const wl_message* events;
};
struct wl_proxy;
struct wl_display;
constexpr std::uint32_t kMarshalDestroy = 1;  // WL_MARSHAL_FLAG_DESTROY

// The requests and events of the activation protocol (xdg-activation-v1)
// that a token needs, in the protocol's order.
extern const wl_interface kToken;
const wl_interface* const kNone[] = {nullptr, nullptr};
const wl_interface* const kNewToken[] = {&kToken};
const wl_message kActivationRequests[] = {
    {"destroy", "", const_cast<const wl_interface**>(kNone)},
    {"get_activation_token", "n", const_cast<const wl_interface**>(kNewToken)},
    {"activate", "so", const_cast<const wl_interface**>(kNone)},
};
const wl_interface kActivation = {"xdg_activation_v1", 1, 3, kActivationRequests, 0, nullptr};
const wl_message kTokenRequests[] = {
    {"set_serial", "uo", const_cast<const wl_interface**>(kNone)},
    {"set_app_id", "s", const_cast<const wl_interface**>(kNone)},
    {"set_surface", "o", const_cast<const wl_interface**>(kNone)},
    {"commit", "", const_cast<const wl_interface**>(kNone)},
    {"destroy", "", const_cast<const wl_interface**>(kNone)},
};
const wl_message kTokenEvents[] = {{"done", "s", const_cast<const wl_interface**>(kNone)}};
const wl_interface kToken = {"xdg_activation_token_v1", 1, 5, kTokenRequests, 1, kTokenEvents};

struct Client {
    wl_display* (*connect)(const char*);
    void (*disconnect)(wl_display*);
    int (*roundtrip)(wl_display*);
    wl_proxy* (*marshal)(wl_proxy*, std::uint32_t, const wl_interface*, std::uint32_t, std::uint32_t, ...);
    int (*add_listener)(wl_proxy*, void (**)(void), void*);
    void (*destroy)(wl_proxy*);
    const wl_interface* registry;
};

const Client* client() {
    static const Client* loaded = []() -> const Client* {
        void* lib = ::dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return nullptr;
        static Client c;
        c.connect = reinterpret_cast<decltype(c.connect)>(::dlsym(lib, "wl_display_connect"));
        c.disconnect = reinterpret_cast<decltype(c.disconnect)>(::dlsym(lib, "wl_display_disconnect"));
        c.roundtrip = reinterpret_cast<decltype(c.roundtrip)>(::dlsym(lib, "wl_display_roundtrip"));
        c.marshal = reinterpret_cast<decltype(c.marshal)>(::dlsym(lib, "wl_proxy_marshal_flags"));
        c.add_listener = reinterpret_cast<decltype(c.add_listener)>(::dlsym(lib, "wl_proxy_add_listener"));
        c.destroy = reinterpret_cast<decltype(c.destroy)>(::dlsym(lib, "wl_proxy_destroy"));
        c.registry = static_cast<const wl_interface*>(::dlsym(lib, "wl_registry_interface"));
        if (!c.connect || !c.disconnect || !c.roundtrip || !c.marshal || !c.add_listener || !c.destroy ||
            !c.registry)
            return nullptr;
        return &c;
    }();
    return loaded;
}

struct Request {
    const Client* c = nullptr;
    wl_proxy* registry = nullptr;
    wl_proxy* activation = nullptr;
    std::string token;
};

void global(void* data, wl_proxy* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    auto* r = static_cast<Request*>(data);
    if (r->activation || std::string(interface) != kActivation.name) return;
    // wl_registry.bind (request 0): name, interface, version, new id.
    r->activation = r->c->marshal(registry, 0, &kActivation, 1, 0, name, kActivation.name, 1u, nullptr);
}
void global_remove(void*, wl_proxy*, std::uint32_t) {}
void done(void* data, wl_proxy*, const char* token) { static_cast<Request*>(data)->token = token ? token : ""; }

// A token of the compositor's activation protocol for this program, on a
// connection of its own; empty where the compositor offers none.
std::string request_token(const Client& c, const char* app_id) {
    wl_display* display = c.connect(nullptr);
    if (!display) return {};
    Request r;
    r.c = &c;
    // wl_display.get_registry (request 1).
    r.registry = c.marshal(reinterpret_cast<wl_proxy*>(display), 1, c.registry, 1, 0, nullptr);
    static void (*registry_events[])(void) = {reinterpret_cast<void (*)(void)>(&global),
                                              reinterpret_cast<void (*)(void)>(&global_remove)};
    static void (*token_events[])(void) = {reinterpret_cast<void (*)(void)>(&done)};
    if (r.registry) {
        c.add_listener(r.registry, registry_events, &r);
        c.roundtrip(display);
    }
    if (r.activation) {
        wl_proxy* token = c.marshal(r.activation, 1, &kToken, 1, 0, nullptr);  // get_activation_token
        if (token) {
            c.add_listener(token, token_events, &r);
            c.marshal(token, 1, nullptr, 1, 0, app_id);  // set_app_id
            c.marshal(token, 3, nullptr, 1, 0);          // commit
            c.roundtrip(display);
            c.marshal(token, 4, nullptr, 1, kMarshalDestroy);  // destroy
        }
        c.marshal(r.activation, 0, nullptr, 1, kMarshalDestroy);  // destroy
    }
    if (r.registry) c.destroy(r.registry);
    c.roundtrip(display);
    c.disconnect(display);
    return r.token;
}

}  // namespace

ActivationToken::ActivationToken() {
    // Only where Qt draws on Wayland and no window of the program has the
    // focus: a window that has it asks with its own last input.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
    if (QGuiApplication::focusWindow() || qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN")) return;
    const Client* c = client();
    if (!c) return;
    const QByteArray app_id = QGuiApplication::desktopFileName().toUtf8();
    const std::string token = request_token(*c, app_id.constData());
    if (token.empty()) return;
    qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(token));
    set_ = true;
}

ActivationToken::~ActivationToken() {
    // Qt takes the token away once it used it; one it did not use must not
    // reach the programs started at a ring.
    if (set_) qunsetenv("XDG_ACTIVATION_TOKEN");
}

}  // namespace ringvaka::qt
