return "by path"
