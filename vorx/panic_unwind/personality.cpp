#include "vorx/panic_unwind/personality.hpp"

#include "vorx/panic_unwind/lsda.hpp"

namespace {

using vorx::usize;
using vorx::panic_unwind::lsda::Action;

// A clean-up pad does not stop the exception, so the search continues past it. Terminate yields an
// error, which makes _Unwind_RaiseException return to its caller.
_Unwind_Reason_Code search_phase(Action action) {
  switch (action) {
    case Action::None:
    case Action::Cleanup: return _URC_CONTINUE_UNWIND;
    case Action::Catch:
    case Action::Filter: return _URC_HANDLER_FOUND;
    case Action::Terminate: break;
  }
  return _URC_FATAL_PHASE1_ERROR;
}

// A forced unwind (pthread_exit, a thread cancelled at a cancellation point)
// is not a panic and nothing may stop it: a catch frame that landed would
// take it for a foreign exception and end the process. Its clean-ups still
// run. So a pad that catches or filters is entered only when its action
// chain also holds a clean-up and no catch-all: the selector we hand over is
// 0, which no typed clause matches, so such a pad takes its clean-up path
// and resumes. A catch-all would keep the exception whatever the selector
// says; that pad, and one without clean-up, is passed over.
bool lands_for_forced_unwind(const vorx::panic_unwind::lsda::Found& found) {
  return found.has_cleanup && !found.catches_all;
}

}  // namespace

extern "C" _Unwind_Reason_Code vorx_eh_personality(int version, _Unwind_Action actions,
                                                    _Unwind_Exception_Class,
                                                    _Unwind_Exception* exception,
                                                    _Unwind_Context* context) {
  namespace lsda = vorx::panic_unwind::lsda;
  if (version != 1) return _URC_FATAL_PHASE1_ERROR;

  const auto* data = static_cast<const vorx::u8*>(_Unwind_GetLanguageSpecificData(context));
  int ip_before_instruction = 0;
  usize ip = _Unwind_GetIPInfo(context, &ip_before_instruction);
  // A return address points after the call; the call itself is one byte
  // earlier, inside its call site.
  if (ip_before_instruction == 0) ip -= 1;
  const lsda::Frame frame{ip, _Unwind_GetRegionStart(context), _Unwind_GetTextRelBase(context),
                          _Unwind_GetDataRelBase(context)};

  vorx::Option<lsda::Found> found = lsda::find_action(data, frame);
  if (found.is_none()) return _URC_FATAL_PHASE1_ERROR;

  if ((actions & _UA_SEARCH_PHASE) != 0) return search_phase(found->action);

  switch (found->action) {
    case Action::None: return _URC_CONTINUE_UNWIND;
    case Action::Filter:
    case Action::Catch:
      if ((actions & _UA_FORCE_UNWIND) != 0 && !lands_for_forced_unwind(*found))
        return _URC_CONTINUE_UNWIND;
      [[fallthrough]];
    case Action::Cleanup:
      _Unwind_SetGR(context, __builtin_eh_return_data_regno(0),
                    reinterpret_cast<_Unwind_Word>(exception));
      _Unwind_SetGR(context, __builtin_eh_return_data_regno(1), 0);
      _Unwind_SetIP(context, found->landing_pad);
      return _URC_INSTALL_CONTEXT;
    case Action::Terminate: break;
  }
  return _URC_FATAL_PHASE2_ERROR;
}
