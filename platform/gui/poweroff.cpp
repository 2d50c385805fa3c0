/*
 * Runs the handler installed by the program, or asks logind over the system D-Bus when none is
 * set.
 */
#include "plat/poweroff.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <mutex>

namespace {

std::mutex g_mu;
plat::PowerOffHandler g_handler;

bool AskLogind() {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                                     "org.freedesktop.login1.Manager", "PowerOff");
  call << false;  // not interactive: refused rather than asking for a password
  // Blocks the caller for up to ten seconds; an error reply or a timeout gives false.
  const QDBusMessage reply = bus.call(call, QDBus::Block, 10000);
  return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

namespace plat {

void SetPowerOffHandler(PowerOffHandler handler) {
  std::lock_guard<std::mutex> lock(g_mu);
  g_handler = std::move(handler);
}

bool RequestPowerOff() {
  PowerOffHandler handler;
  {
    std::lock_guard<std::mutex> lock(g_mu);
    // Copied so that the handler runs with g_mu released and may itself call SetPowerOffHandler
    // without deadlock.
    handler = g_handler;
  }
  if (handler) return handler();
  return AskLogind();
}

}  // namespace plat
