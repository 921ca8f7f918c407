#!/usr/bin/env python3
"""Prints the rows of docs/performance.md from the JSON files that
tools/run-benchmarks.sh writes (one NAME.json per benchmark binary).

    tools/bench-ratios.py /tmp/perf-run

Each row is the median of the repetitions of ours and of the peer, from the
same run of one binary, and their ratio as a time ratio (ours / peer, below 1
is faster). Throughput rows (items/s, bytes/s) are turned into time the same
way, peer throughput over ours. Rows whose benchmark did not run are skipped.
"""
import glob
import json
import os
import sys

# (binary, label, ours, peer or None, measure, target)
# measure: cpu, real (median time), items or bytes (median throughput), or
# counter:NAME (the median of a counter the benchmark computes itself).
ROWS = [
    ("fmt_bench", "u64 {} into String, mixed / fmt compile", "BM_u64_vorx_write/0", "BM_u64_fmt_format_to_compile/0", "cpu", "<= 0.7"),
    ("fmt_bench", "u64 {} into String, uniform / fmt compile", "BM_u64_vorx_write/1", "BM_u64_fmt_format_to_compile/1", "cpu", "<= 0.7"),
    ("fmt_bench", "u64 {} into String, mixed / snprintf", "BM_u64_vorx_write/0", "BM_u64_snprintf/0", "cpu", "<= 0.3"),
    ("fmt_bench", "u64 {} into String, uniform / snprintf", "BM_u64_vorx_write/1", "BM_u64_snprintf/1", "cpu", "<= 0.3"),
    ("fmt_bench", "u64 fixed copying buffer, mixed / fmt", "BM_u64_vorx_write_fixed_buffer/0", "BM_u64_fmt_format_to_compile/0", "cpu", ""),
    ("fmt_bench", "u64 fixed copying buffer, uniform / fmt", "BM_u64_vorx_write_fixed_buffer/1", "BM_u64_fmt_format_to_compile/1", "cpu", ""),
    ("fmt_bench", "u64 byte code, mixed / fmt", "BM_u64_vorx_byte_code/0", "BM_u64_fmt_format_to_compile/0", "cpu", ""),
    ("fmt_bench", "u64 byte code, uniform / fmt", "BM_u64_vorx_byte_code/1", "BM_u64_fmt_format_to_compile/1", "cpu", ""),
    ("fmt_bench", "log line / fmt::format", "BM_log_line_vorx_format", "BM_log_line_fmt_format", "cpu", "<= 1.0"),
    ("fmt_bench", "str Debug 1 KiB / fmt (bytes/s)", "BM_str_debug_1k_vorx", "BM_str_debug_1k_fmt", "bytes", ">= 1 GB/s"),
    ("fmt_bench", "str {:>1100} of 1 KiB ASCII / fmt", "BM_str_pad_1k_vorx/0/0", "BM_str_pad_1k_fmt/0/0", "cpu", ""),
    ("fmt_bench", "str {:>1100} of 1 KiB mixed UTF-8 / fmt", "BM_str_pad_1k_vorx/1/0", "BM_str_pad_1k_fmt/1/0", "cpu", ""),
    ("fmt_bench", "str {:.500} of 1 KiB ASCII / fmt", "BM_str_pad_1k_vorx/0/1", "BM_str_pad_1k_fmt/0/1", "cpu", ""),
    ("fmt_bench", "str {:.500} of 1 KiB mixed UTF-8 / fmt", "BM_str_pad_1k_vorx/1/1", "BM_str_pad_1k_fmt/1/1", "cpu", ""),
    ("float_bench", "Display, moderate / to_chars", "BM_f64_display_vorx/0", "BM_f64_display_to_chars/0", "cpu", "<= 2.0"),
    ("float_bench", "Display, moderate / fmt compile", "BM_f64_display_vorx/0", "BM_f64_display_fmt_compile/0", "cpu", "<= 2.0"),
    ("float_bench", "Display, moderate / snprintf %.17g", "BM_f64_display_vorx/0", "BM_f64_display_snprintf_17g/0", "cpu", "<= 0.2"),
    ("float_bench", "Display, short / to_chars", "BM_f64_display_vorx/1", "BM_f64_display_to_chars/1", "cpu", ""),
    ("float_bench", "Display, short / fmt compile", "BM_f64_display_vorx/1", "BM_f64_display_fmt_compile/1", "cpu", ""),
    ("float_bench", "Display, short / snprintf %.17g", "BM_f64_display_vorx/1", "BM_f64_display_snprintf_17g/1", "cpu", ""),
    ("float_bench", "{:e}, full / to_chars scientific", "BM_f64_exp_vorx/2", "BM_f64_exp_to_chars/2", "cpu", ""),
    ("float_bench", "{:.6}, moderate / to_chars fixed 6", "BM_f64_fixed6_vorx/0", "BM_f64_fixed6_to_chars/0", "cpu", "<= 1.3"),
    ("float_bench", "{:.6}, short / to_chars fixed 6", "BM_f64_fixed6_vorx/1", "BM_f64_fixed6_to_chars/1", "cpu", "<= 1.3"),
    ("float_bench", "{:.6}, moderate / snprintf %.6f", "BM_f64_fixed6_vorx/0", "BM_f64_fixed6_snprintf/0", "cpu", ""),
    ("float_bench", "{:.6}, short / snprintf %.6f", "BM_f64_fixed6_vorx/1", "BM_f64_fixed6_snprintf/1", "cpu", ""),
    ("float_bench", "shortest digits alone / Display, moderate", "BM_f64_shortest_digits_only/0", "BM_f64_display_vorx/0", "cpu", ""),
    ("float_bench", "shortest digits alone / Display, short", "BM_f64_shortest_digits_only/1", "BM_f64_display_vorx/1", "cpu", ""),
    ("parse_bench", "f64 / std::from_chars", "BM_ParseF64_Vorx", "BM_ParseF64_FromChars", "cpu", "<= 1.2"),
    ("parse_bench", "f64 / strtod", "BM_ParseF64_Vorx", "BM_ParseF64_Strtod", "cpu", "<= 0.3"),
    ("parse_bench", "u64 / std::from_chars", "BM_ParseU64_Vorx", "BM_ParseU64_FromChars", "cpu", "<= 1.0"),
    ("addr_bench", "parse IPv4 / inet_pton", "BM_ParseIpv4_Vorx", "BM_ParseIpv4_InetPton", "cpu", "<= 1.0"),
    ("addr_bench", "parse IPv6 / inet_pton", "BM_ParseIpv6_Vorx", "BM_ParseIpv6_InetPton", "cpu", "<= 1.0"),
    ("addr_bench", "display IPv4 / inet_ntop", "BM_DisplayIpv4_Vorx", "BM_DisplayIpv4_InetNtop", "cpu", "<= 1.0"),
    ("addr_bench", "display IPv6 / inet_ntop", "BM_DisplayIpv6_Vorx", "BM_DisplayIpv6_InetNtop", "cpu", "<= 1.0"),
    ("addr_bench", "{:>60} of a SocketAddrV6", "BM_DisplaySocketV6Padded_Vorx", None, "cpu", ""),
    ("time_bench", "Instant::now / CLOCK_MONOTONIC", "BM_InstantNow", "BM_ClockGettimeMonotonic", "cpu", "<= 1.1"),
    ("time_bench", "SystemTime::now / CLOCK_REALTIME", "BM_SystemTimeNow", "BM_ClockGettimeRealtime", "cpu", "<= 1.1"),
    ("time_bench", "steady_clock::now / CLOCK_MONOTONIC", "BM_SteadyClockNow", "BM_ClockGettimeMonotonic", "cpu", ""),
    ("time_bench", "Instant::elapsed / CLOCK_MONOTONIC", "BM_InstantElapsed", "BM_ClockGettimeMonotonic", "cpu", ""),
    ("io_error_bench", "from_raw_os_error().kind / error_code", "BM_OsErrorKind", "BM_StdErrorCodeCondition", "cpu", ""),
    ("io_error_bench", "last_os_error().kind / error_code", "BM_LastOsErrorKind", "BM_StdErrorCodeCondition", "cpu", ""),
    ("io_error_bench", "Error(kind).kind", "BM_SimpleErrorKind", None, "cpu", ""),
    ("io_error_bench", "Error::make(kind, text) and drop", "BM_CustomErrorMakeAndDrop", None, "cpu", ""),
    ("panicking_bench", "panicking() / relaxed load", "BM_PanickingTest", "BM_RelaxedLoad", "cpu", ""),
    ("panic_bench", "panic + catch_unwind / C++ throw, 10 frames", "BM_PanicCatch10Frames", "BM_CxxThrowCatch10Frames", "cpu", "<= 1.5"),
    ("panic_bench", "resume_unwind + catch_unwind / C++ throw", "BM_ResumeUnwindCatch10Frames", "BM_CxxThrowCatch10Frames", "cpu", "<= 1.5"),
    ("panic_bench", "C++ throw, 10 frames + 2 plain / 10 frames", "BM_CxxThrowCatch10FramesAnd2Plain", "BM_CxxThrowCatch10Frames", "cpu", ""),
    ("panic_bench", "hook read lock", "BM_HookReadLock", None, "cpu", ""),
    ("panic_bench", "payload box", "BM_PayloadBox", None, "cpu", ""),
    ("panic_bench", "exception object", "BM_ExceptionObject", None, "cpu", ""),
    ("platform_strings_bench", "from_utf8 1 MiB ASCII / bytewise (bytes/s)", "Utf8_Ours_Ascii", "Utf8_Bytewise_Ascii", "bytes", ">= 4 GB/s"),
    ("platform_strings_bench", "from_utf8 1 MiB mixed / bytewise (bytes/s)", "Utf8_Ours_Mixed", "Utf8_Bytewise_Mixed", "bytes", "<= 1.0"),
    ("platform_strings_bench", "components() / std::filesystem::path", "Components_Ours", "Components_StdFilesystem", "cpu", "<= 1.0"),
    ("platform_strings_bench", "components() / path built beforehand", "Components_Ours", "Components_StdFilesystemPrebuilt", "cpu", ""),
    ("platform_strings_bench", "parent() / parent_path()", "Parent_Ours", "Parent_StdFilesystem", "cpu", "<= 1.0"),
    ("platform_strings_bench", "join() / operator/", "Join_Ours", "Join_StdFilesystem", "cpu", "<= 1.0"),
    ("platform_strings_bench", "run_with_cstr, short", "RunWithCstr_Short", None, "cpu", ""),
    ("platform_strings_bench", "run_with_cstr, 400 bytes", "RunWithCstr_Long400", None, "cpu", ""),
    ("read_bench", "read_to_end 1 MiB file / C loop", "vorx_file", "c_read_file", "cpu", ""),
    ("read_bench", "read_to_end 1 MiB memory / C loop", "vorx_memory", "c_read_memory", "cpu", ""),
    ("single_thread_bench", "OneThread: futex mutex lock + unlock / pthread_mutex_t", "OneThread/Mutex/vorx", "OneThread/Mutex/pthread", "cpu", ""),
    ("single_thread_bench", "OneThread: sync::Mutex<int> increment / pthread_mutex_t", "OneThread/MutexOfInt/vorx", "OneThread/MutexOfInt/pthread", "cpu", ""),
    ("single_thread_bench", "OneThread: RwLock read / pthread_rwlock_rdlock", "OneThread/RwLockRead/vorx", "OneThread/RwLockRead/pthread", "cpu", ""),
    ("single_thread_bench", "OneThread: RwLock write / pthread_rwlock_wrlock", "OneThread/RwLockWrite/vorx", "OneThread/RwLockWrite/pthread", "cpu", ""),
    ("single_thread_bench", "OneThread: notify_one, nobody waiting / cond_signal", "OneThread/CondvarNotifyNobody/vorx", "OneThread/CondvarNotifyNobody/pthread", "cpu", ""),
    ("single_thread_bench", "OneThread: first Once::call_once / pthread_once", "OneThread/OnceFirstCall/vorx", "OneThread/OnceFirstCall/pthread", "cpu", ""),
    ("single_thread_bench", "OneThread: first OnceLock::get_or_init / pthread_once", "OneThread/OnceLockFirstInit/vorx", "OneThread/OnceFirstCall/pthread", "cpu", ""),
    ("single_thread_bench", "OneThread: ReentrantLock / recursive pthread mutex", "OneThread/ReentrantLock/vorx", "OneThread/ReentrantLock/pthread_recursive", "cpu", ""),
    ("single_thread_bench", "AfterAThread: futex mutex lock + unlock / pthread_mutex_t", "AfterAThread/Mutex/vorx", "AfterAThread/Mutex/pthread", "cpu", ""),
    ("single_thread_bench", "AfterAThread: sync::Mutex<int> increment / pthread_mutex_t", "AfterAThread/MutexOfInt/vorx", "AfterAThread/MutexOfInt/pthread", "cpu", ""),
    ("single_thread_bench", "AfterAThread: RwLock read / pthread_rwlock_rdlock", "AfterAThread/RwLockRead/vorx", "AfterAThread/RwLockRead/pthread", "cpu", ""),
    ("single_thread_bench", "AfterAThread: RwLock write / pthread_rwlock_wrlock", "AfterAThread/RwLockWrite/vorx", "AfterAThread/RwLockWrite/pthread", "cpu", ""),
    ("single_thread_bench", "AfterAThread: notify_one, nobody waiting / cond_signal", "AfterAThread/CondvarNotifyNobody/vorx", "AfterAThread/CondvarNotifyNobody/pthread", "cpu", ""),
    ("single_thread_bench", "AfterAThread: first Once::call_once / pthread_once", "AfterAThread/OnceFirstCall/vorx", "AfterAThread/OnceFirstCall/pthread", "cpu", ""),
    ("single_thread_bench", "AfterAThread: first OnceLock::get_or_init / pthread_once", "AfterAThread/OnceLockFirstInit/vorx", "AfterAThread/OnceFirstCall/pthread", "cpu", ""),
    ("single_thread_bench", "AfterAThread: ReentrantLock / recursive pthread mutex", "AfterAThread/ReentrantLock/vorx", "AfterAThread/ReentrantLock/pthread_recursive", "cpu", ""),
    ("stdio_bench", "println /dev/null / fmt::print", "vorx_println/devnull", "fmt_print_line_buffered/devnull", "real", "<= 1.0"),
    ("stdio_bench", "println /dev/null / printf", "vorx_println/devnull", "printf_line_buffered/devnull", "real", "<= 0.67"),
    ("stdio_bench", "println /dev/null / write(2)", "vorx_println/devnull", "write_syscall_only/devnull", "real", ""),
    ("stdio_bench", "println pipe / fmt::print", "vorx_println/pipe", "fmt_print_line_buffered/pipe", "real", ""),
    ("stdio_bench", "println pipe / printf", "vorx_println/pipe", "printf_line_buffered/pipe", "real", "<= 0.67"),
    ("stdio_bench", "println pipe / write(2)", "vorx_println/pipe", "write_syscall_only/pipe", "real", ""),
    ("stdio_bench", "BufWriter /dev/null / printf _IOFBF", "vorx_bufwriter/devnull", "printf_fully_buffered/devnull", "real", "<= 1.0"),
    ("stdio_bench", "BufWriter pipe / printf _IOFBF", "vorx_bufwriter/pipe", "printf_fully_buffered/pipe", "real", "<= 1.0"),
    ("sync_bench", "uncontended Mutex / pthread", "BM_Uncontended_VorxMutex", "BM_Uncontended_PthreadMutex", "cpu", "<= 1.0"),
    ("sync_bench", "uncontended Mutex / std::mutex", "BM_Uncontended_VorxMutex", "BM_Uncontended_StdMutex", "cpu", ""),
    ("sync_bench", "uncontended sync::Mutex<long> guard / pthread", "BM_Uncontended_VorxMutexGuard", "BM_Uncontended_PthreadMutex", "cpu", ""),
    ("sync_bench", "8 threads one mutex / pthread (items/s)", "BM_Contended8_VorxMutex/real_time/threads:8", "BM_Contended8_PthreadMutex/real_time/threads:8", "items", "<= 1.0"),
    ("sync_bench", "8 threads one mutex / std::mutex (items/s)", "BM_Contended8_VorxMutex/real_time/threads:8", "BM_Contended8_StdMutex/real_time/threads:8", "items", ""),
    ("sync_bench", "uncontended RwLock read / pthread", "BM_UncontendedRead_VorxRwLock", "BM_UncontendedRead_PthreadRwlock", "cpu", "<= 1.0"),
    ("sync_bench", "uncontended RwLock read / std::shared_mutex", "BM_UncontendedRead_VorxRwLock", "BM_UncontendedRead_StdSharedMutex", "cpu", ""),
    ("sync_bench", "8 threads read-mostly / pthread (items/s)", "BM_ReadMostly8_VorxRwLock/real_time/threads:8", "BM_ReadMostly8_PthreadRwlock/real_time/threads:8", "items", "<= 1.0"),
    ("sync_bench", "8 threads read-mostly / pthread writer-preferring", "BM_ReadMostly8_VorxRwLock/real_time/threads:8", "BM_ReadMostly8_PthreadRwlockPreferWriter/real_time/threads:8", "items", ""),
    ("sync_bench", "8 threads read-mostly / std::shared_mutex", "BM_ReadMostly8_VorxRwLock/real_time/threads:8", "BM_ReadMostly8_StdSharedMutex/real_time/threads:8", "items", ""),
    ("sync_bench", "condvar ping-pong (wall) / pthread_cond", "BM_PingPong_VorxCondvar/real_time", "BM_PingPong_PthreadCond/real_time", "real", "<= 1.0"),
    ("sync_bench", "condvar ping-pong (wall) / std::condition_variable", "BM_PingPong_VorxCondvar/real_time", "BM_PingPong_StdConditionVariable/real_time", "real", ""),
    ("sync_bench", "condvar ping-pong (CPU) / pthread_cond", "BM_PingPong_VorxCondvar/real_time", "BM_PingPong_PthreadCond/real_time", "cpu", ""),
    ("sync_bench", "completed Once / acquire load", "BM_Completed_VorxOnce", "BM_Completed_AcquireLoad", "cpu", "= load"),
    ("sync_bench", "filled OnceLock::get / acquire load", "BM_Completed_VorxOnceLockGet", "BM_Completed_AcquireLoad", "cpu", "= load"),
    ("sync_bench", "completed Once / pthread_once", "BM_Completed_VorxOnce", "BM_Completed_PthreadOnce", "cpu", ""),
    ("sync_bench", "completed Once / std::call_once", "BM_Completed_VorxOnce", "BM_Completed_StdCallOnce", "cpu", ""),
    ("thread_bench", "spawn + join, interleaved best rounds / std::thread", "BM_SpawnJoin_InterleavedVsStdThread/iterations:1", None, "counter:ratio", "<= 1.1"),
    ("thread_bench", "spawn + join (wall) / std::thread", "BM_SpawnJoin_Vorx/real_time", "BM_SpawnJoin_StdThread/real_time", "real", ""),
    ("thread_bench", "spawn + join (wall) / pthread_create", "BM_SpawnJoin_Vorx/real_time", "BM_SpawnJoin_Pthread/real_time", "real", ""),
    ("thread_bench", "current() and release / thread-local floor", "BM_Current_Vorx", "BM_Current_TlsReadAndCountFloor", "cpu", "= floor"),
    ("thread_bench", "current_id() / this_thread::get_id()", "BM_CurrentId_Vorx", "BM_StdThisThreadGetId", "cpu", ""),
    ("thread_bench", "park/unpark ping-pong (wall) / binary_semaphore", "BM_PingPong_VorxPark/real_time", "BM_PingPong_StdBinarySemaphore/real_time", "real", "<= 1.0"),
    ("thread_bench", "park/unpark ping-pong, interleaved best rounds", "BM_PingPong_InterleavedVsStdBinarySemaphore/iterations:1", None, "counter:ratio", "<= 1.0"),
    ("channel_bench", "throughput, 1 producer / condvar queue", "BM_Throughput_1Producer_VsCondvarQueue/iterations:1", None, "counter:ratio", "<= 1.0"),
    ("channel_bench", "throughput, 4 producers / condvar queue", "BM_Throughput_4Producers_VsCondvarQueue/iterations:1", None, "counter:ratio", "<= 1.0"),
    ("channel_bench", "sync_channel(0) ping-pong / condvar pair", "BM_RendezvousPingPong_VsCondvarPair/iterations:1", None, "counter:ratio", "<= 1.0"),
]


def load(directory, binary):
    """The medians of NAME.json and NAME-*.json (parts of one binary run
    apart, e.g. its threaded rows); a later file wins."""
    paths = glob.glob(os.path.join(directory, binary + ".json"))
    paths += glob.glob(os.path.join(directory, binary + "-*.json"))
    medians = {}
    for path in sorted(paths, key=os.path.getmtime):
        try:
            with open(path) as f:
                data = json.load(f)
        except ValueError:  # still being written
            continue
        for b in data["benchmarks"]:
            if b.get("aggregate_name") == "median":
                medians[b["run_name"]] = b
    return medians


def value(entry, measure):
    if measure == "cpu":
        return entry["cpu_time"], entry["time_unit"]
    if measure == "real":
        return entry["real_time"], entry["time_unit"]
    if measure == "items":
        return entry["items_per_second"] / 1e6, "M/s"
    if measure == "bytes":
        return entry["bytes_per_second"] / 1e9, "GB/s"
    name = measure.split(":", 1)[1]
    return entry[name], ""


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else "."
    cache = {}
    print(f"{'row':<52} {'ours':>14} {'peer':>14} {'ratio':>7}  target")
    for binary, label, ours, peer, measure, target in ROWS:
        if binary not in cache:
            cache[binary] = load(directory, binary)
        medians = cache[binary]
        if not medians or ours not in medians or (peer and peer not in medians):
            continue
        a, unit = value(medians[ours], measure)
        if measure.startswith("counter:"):
            e = medians[ours]
            u = "ms" if "ours_ms" in e else "us"
            o, p = e["ours_" + u], e["peer_" + u]
            print(f"{label:<52} {o:>11.3g} {u} {p:>11.3g} {u} {a:>7.2f}  {target}")
            continue
        if peer is None:
            print(f"{label:<52} {a:>11.3g} {unit:<2} {'':>14} {'':>7}  {target}")
            continue
        b, _ = value(medians[peer], measure)
        ratio = b / a if measure in ("items", "bytes") else a / b
        print(f"{label:<52} {a:>11.3g} {unit:<2} {b:>11.3g} {unit:<2} {ratio:>7.2f}  {target}")


if __name__ == "__main__":
    main()
