#pragma once
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "core/platform/modbus_transaction.h"

// A Modbus TCP client whose requests run on a worker thread of its own, so that the
// user-interface thread only hands a request over and later collects the reply. One
// request at a time.
class ModbusTcpClient {
public:
    ModbusTcpClient();
    // Cuts short a request under way (its connection is shut down) and joins the worker.
    ~ModbusTcpClient();
    ModbusTcpClient(const ModbusTcpClient&) = delete;
    ModbusTcpClient& operator=(const ModbusTcpClient&) = delete;

    // Hands the request to the worker; false while an earlier one is under way or its
    // reply has not been taken.
    bool Submit(const ModbusTarget& target, const ModbusRequest& request);
    // The reply of the submitted request once it has come (each reply is taken once).
    std::optional<ModbusReply> TakeReply();
    // True while a request is under way or its reply waits to be taken.
    bool Busy() const;

private:
    struct Job {
        ModbusTarget target;
        ModbusRequest request;
    };
    void Run();
    void NoteSocket(int fd);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> job_;
    std::optional<ModbusReply> reply_;
    bool busy_ = false;
    bool stop_ = false;
    int socket_ = -1;  // the connection of the request under way, -1 when none
    std::thread worker_;
};
