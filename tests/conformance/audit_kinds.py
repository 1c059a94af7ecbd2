"""What ezdxf's auditor says of a drawing, in a form two drawings can be compared by."""
import re


def audit_errors(doc):
    """The kinds of audit error: code and message without the entity's handle, since
    an entity with a fault written as several pieces repeats that same fault."""
    try:
        errors = doc.audit().errors
    except AssertionError as error:  # ezdxf 0.18's auditor trips over some R12 layouts
        return {("auditor fails", type(error).__name__)}
    return {(entry.code, re.sub(r"\(#[0-9A-Fa-f]+\)", "", entry.message)) for entry in errors}
