// gtest before Xlib, whose None macro would clash with it.
#include <gtest/gtest.h>

#include "message_log.h"
#include "wait.h"

#include <cstdio>

std::string message_name(UINT message)
{
    struct Name {
        UINT message;
        const char *name;
    };
    static const Name names[] = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_QUIT, "WM_QUIT"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"},
        {WM_SYSCHAR, "WM_SYSCHAR"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
        {WM_RBUTTONUP, "WM_RBUTTONUP"},
        {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"},
        {WM_MBUTTONUP, "WM_MBUTTONUP"},
        {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
    };
    for (const Name &n : names) {
        if (n.message == message)
            return n.name;
    }
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", message);
    return text;
}

MessageLog &MessageLog::instance()
{
    static MessageLog log;
    return log;
}

LRESULT CALLBACK MessageLog::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageLog &log = instance();
    const MSG *d = log.dispatching_;
    bool is_posted = log.depth_ == 0 && d != nullptr && d->hwnd == hwnd && d->message == message;
    log.messages_.push_back(Recorded{hwnd, message, wParam, lParam, is_posted ? posted : sent});
    ++log.depth_;
    LRESULT result = 0;
    if (!log.handler_ || !log.handler_(hwnd, message, wParam, lParam, &result))
        result = DefWindowProcA(hwnd, message, wParam, lParam);
    --log.depth_;
    return result;
}

std::vector<Recorded> MessageLog::messages(const std::vector<UINT> &leaving_out) const
{
    std::vector<Recorded> kept;
    for (const Recorded &r : messages_) {
        bool left_out = false;
        for (UINT m : leaving_out)
            left_out = left_out || r.message == m;
        if (!left_out)
            kept.push_back(r);
    }
    return kept;
}

int MessageLog::pump(bool translate, int max_messages)
{
    MSG msg;
    int taken = 0;
    while (taken < max_messages && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ++taken;
        if (msg.message == WM_QUIT) {
            messages_.push_back(Recorded{msg.hwnd, msg.message, msg.wParam, msg.lParam, posted});
            continue;
        }
        if (translate)
            TranslateMessage(&msg);
        dispatching_ = &msg;
        DispatchMessageA(&msg);
        dispatching_ = nullptr;
    }
    return taken;
}

bool MessageLog::pump_until_count(size_t count, const std::vector<UINT> &leaving_out,
                                  bool translate)
{
    return test_support::wait_until([&] {
        pump(translate);
        return messages(leaving_out).size() >= count;
    });
}

void register_recorder_class(UINT extra_style, HBRUSH brush, const char *name)
{
    WNDCLASSA wc = {};
    wc.style = CS_OWNDC | extra_style;
    wc.lpfnWndProc = MessageLog::procedure;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = brush;
    wc.lpszClassName = name;
    RegisterClassA(&wc); // fails harmlessly when already registered
}

namespace
{

std::string describe(const std::vector<Recorded> &actual)
{
    std::string text;
    for (const Recorded &r : actual) {
        char line[96];
        std::snprintf(line, sizeof line, "  %s %s wParam=0x%lx lParam=0x%lx\n",
                      message_name(r.message).c_str(), r.delivery == sent ? "sent" : "posted",
                      static_cast<unsigned long>(r.wParam), static_cast<unsigned long>(r.lParam));
        text += line;
    }
    return text;
}

} // namespace

void expect_sequence(const std::vector<Expected> &expected, const std::vector<Recorded> &actual)
{
    SCOPED_TRACE("recorded:\n" + describe(actual));
    for (size_t i = 0; i < expected.size(); ++i) {
        const Expected &e = expected[i];
        ASSERT_LT(i, actual.size()) << "missing " << message_name(e.message) << " at " << i;
        const Recorded &a = actual[i];
        ASSERT_EQ(message_name(e.message), message_name(a.message)) << "at " << i;
        EXPECT_EQ(e.delivery == sent ? "sent" : "posted", a.delivery == sent ? "sent" : "posted")
            << message_name(e.message) << " at " << i;
        if (e.check_params) {
            EXPECT_EQ(e.wParam, a.wParam) << message_name(e.message) << " wParam at " << i;
            EXPECT_EQ(e.lParam, a.lParam) << message_name(e.message) << " lParam at " << i;
        }
    }
    EXPECT_EQ(expected.size(), actual.size()) << "unexpected messages after the table";
}
