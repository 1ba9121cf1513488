// A recording window procedure and expected message sequences as tables,
// the way the layer's tests state what a window receives:
//
//     expect_sequence({{WM_NCCREATE, sent}, {WM_CREATE, sent}}, log.messages());
//
// A row may also fix wParam and lParam; a failure shows the first row that
// differs and both sequences by name.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

enum Delivery { sent, posted };

struct Recorded {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    Delivery delivery;
};

struct Expected {
    UINT message;
    Delivery delivery;
    bool check_params = false;
    WPARAM wParam = 0;
    LPARAM lParam = 0;

    Expected(UINT m, Delivery d) : message(m), delivery(d) {}
    Expected(UINT m, Delivery d, WPARAM w, LPARAM l)
        : message(m), delivery(d), check_params(true), wParam(w), lParam(l)
    {
    }
};

std::string message_name(UINT message);

// The messages every window of the class "Recorder" receives, in order.
// The procedure answers through handler when one is set (returning true
// with a result), else through DefWindowProcA.
class MessageLog
{
  public:
    using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT *)>;

    static MessageLog &instance();
    static LRESULT CALLBACK procedure(HWND, UINT, WPARAM, LPARAM);

    void clear() { messages_.clear(); }
    void set_handler(Handler handler) { handler_ = std::move(handler); }
    // The recorded messages, without those whose identifiers are listed.
    std::vector<Recorded> messages(const std::vector<UINT> &leaving_out = {}) const;

    // Takes every waiting message as a main loop does (PeekMessageA with
    // PM_REMOVE, TranslateMessage when asked, DispatchMessageA), recording
    // the posted ones as posted and WM_QUIT too. Stops after max_messages.
    int pump(bool translate = false, int max_messages = 500);
    // Pumps until the log (leaving out the listed messages) holds count
    // messages, or the deadline passes.
    bool pump_until_count(size_t count, const std::vector<UINT> &leaving_out = {},
                          bool translate = false);

  private:
    std::vector<Recorded> messages_;
    Handler handler_;
    const MSG *dispatching_ = nullptr;
    int depth_ = 0;
};

// Registers the "Recorder" class once (CS_OWNDC plus extra_style, the
// given brush).
void register_recorder_class(UINT extra_style = 0, HBRUSH brush = nullptr,
                             const char *name = "Recorder");

// Compares a recorded sequence with a table (gtest assertions).
void expect_sequence(const std::vector<Expected> &expected, const std::vector<Recorded> &actual);
