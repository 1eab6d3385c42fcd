"""The demo project's art, drawn by code (see scripts/make-demo-art)."""
