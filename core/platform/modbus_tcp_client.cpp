/*
 * Runs blocking Modbus requests on one worker thread, passing job and reply through two slots
 * under one mutex. Submit fills the job slot and wakes Run, which performs the request and fills
 * the reply slot for TakeReply. The busy flag holds from Submit to TakeReply, so neither slot is
 * overwritten.
 */
#include "core/platform/modbus_tcp_client.h"

#include <sys/socket.h>

// worker_ is declared last, so the mutex and flags exist before Run starts using them.
ModbusTcpClient::ModbusTcpClient() : worker_([this] { Run(); }) {}

ModbusTcpClient::~ModbusTcpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        if (socket_ >= 0) ::shutdown(socket_, SHUT_RDWR);
    }
    wake_.notify_all();
    worker_.join();
}

bool ModbusTcpClient::Submit(const ModbusTarget& target, const ModbusRequest& request) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (busy_) return false;
        busy_ = true;
        job_ = Job{target, request};
    }
    wake_.notify_all();
    return true;
}

std::optional<ModbusReply> ModbusTcpClient::TakeReply() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!reply_) return std::nullopt;
    std::optional<ModbusReply> reply = std::move(reply_);
    reply_.reset();
    busy_ = false;
    return reply;
}

bool ModbusTcpClient::Busy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return busy_;
}

void ModbusTcpClient::NoteSocket(int fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    socket_ = fd;
    // Closing began while the connection was being made.
    if (stop_ && fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

void ModbusTcpClient::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || job_.has_value(); });
            if (stop_) return;
            job = std::move(*job_);
            job_.reset();
        }
        // The mutex must be free here: the exchange may block for seconds, and NoteSocket locks it
        // from inside.
        ModbusReply reply = ModbusTransact(job.target, job.request, [this](int fd) { NoteSocket(fd); });
        std::lock_guard<std::mutex> lock(mutex_);
        reply_ = std::move(reply);
    }
}
